// The real program in a real window, each test on an Xvfb server of its own, with the bundled
// sample data. Screenshots are checked by their pixels against the sample's own pictures.
#include "data/SpritePartList.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PauseCounter.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace partsprite {
namespace {

using namespace std::chrono_literals;
using test::BitmapDeleter;
using test::ChildProcess;
using test::FixtureFolder;
using test::VirtualDisplay;

using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

const std::filesystem::path program = PARTSPRITE_PROGRAM;
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Loading pauses a second per record of the sample files; this bounds it with room to spare.
constexpr auto loadingTimeout = 60s;

// Corners and edges, away from where sprites, status texts and the pointer are drawn.
constexpr std::array<std::pair<int, int>, 5> probes{{{10, 10}, {630, 10}, {320, 12}, {10, 470}, {630, 470}}};

struct Point {
    int x;
    int y;
};

// The sample's pictures: the background and the two leg parts that sprite 1's root slot swaps.
class SampleData {
public:
    SampleData() : data(load_datafile((sampleData / "data.dat").c_str())) {
        test::PauseCounter noPauses;
        catalogue.load((sampleData / "charparts.txt").c_str());
    }
    ~SampleData() {
        if (data != nullptr) {
            unload_datafile(data);
        }
    }
    SampleData(const SampleData&) = delete;
    SampleData& operator=(const SampleData&) = delete;

    bool showsBackground(BITMAP* shot) const {
        auto* background = static_cast<BITMAP*>(data[0].dat);
        return std::all_of(probes.begin(), probes.end(), [&](auto p) {
            return getpixel(shot, p.first, p.second) == getpixel(background, p.first, p.second);
        });
    }

    // Whether the lower half of part `partId`'s cell is on `shot` at double size with its
    // corner at `corner`. The upper half is covered by the torso; a few pixels may be covered
    // by the mouse pointer.
    bool showsLegs(BITMAP* shot, std::int32_t partId, Point corner) const {
        const SpritePart part = catalogue.findPart(partId);
        auto* sheet = static_cast<BITMAP*>(data[part.getSheetIndex()].dat);
        const int cellX = part.getColumn() * part.getWidth();
        const int cellY = part.getRow() * part.getHeight();
        int checked = 0;
        int matching = 0;
        for (int y = part.getHeight() / 2; y < part.getHeight(); ++y) {
            for (int x = 0; x < part.getWidth(); ++x) {
                const int colour = getpixel(sheet, cellX + x, cellY + y);
                if (colour != makecol(255, 0, 255)) {
                    ++checked;
                    matching += getpixel(shot, corner.x + 2 * x, corner.y + 2 * y) == colour ? 1 : 0;
                }
            }
        }
        return checked > 0 && matching * 100 >= checked * 97;
    }

private:
    DATAFILE* data;
    SpritePartList catalogue;
};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / name, folder.root() / name);
        }
    }

    void start(const std::optional<std::string>& displayName) {
        ChildProcess::Options options;
        options.workingDirectory = folder.root();
        options.environment["DISPLAY"] = displayName;
        options.outputFile = folder.root() / "output.txt";
        process = std::make_unique<ChildProcess>(std::vector<std::string>{program.string()}, options);
    }

    std::string output() const { return test::readFile(folder.root() / "output.txt"); }

    // Takes screenshots until `wanted` holds for one, the program ends or `timeout` passes.
    bool waitForScreen(const std::function<bool(BITMAP*)>& wanted, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline && !process->waitFor(0ms)) {
            Bitmap shot(display->screenshot(folder.root()));
            if (shot != nullptr && wanted(shot.get())) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    bool showsSprite1At(BITMAP* shot, Point corner) const {
        return sample.showsLegs(shot, 1, corner) || sample.showsLegs(shot, 5, corner);
    }

    // Starts the program on its own display and waits until loading is over and sprite 1 shows.
    void startDemo() {
        display.emplace();
        start(display->name());
        const bool shown = waitForScreen(
            [&](BITMAP* shot) {
                return showsSprite1At(shot, {100, 100});
            },
            loadingTimeout);
        const std::optional<int> ended = process->waitFor(std::chrono::milliseconds(0));
        ASSERT_TRUE(shown) << "sprite 1 never appeared at (100, 100); "
                           << (ended ? "the program ended with status " + std::to_string(*ended)
                                     : "it still runs")
                           << "; output: " << output();
    }

    FixtureFolder folder;
    SampleData sample;
    std::optional<VirtualDisplay> display;
    std::unique_ptr<ChildProcess> process;
};

TEST_F(Window, Sprite1AnimatesOverTheBackgroundAndOnlyF12EndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return sample.showsBackground(shot); }, 2s));
    // The legs are swapped every 21 ticks, a little over a third of a second.
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return sample.showsLegs(shot, 5, {100, 100}); }, 5s));
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return sample.showsLegs(shot, 1, {100, 100}); }, 5s));

    for (const char* other : {"Escape", "q", "F11"}) {
        display->xdotool({"key", other});
    }
    EXPECT_FALSE(process->waitFor(500ms)) << "a key other than F12 ended the run";

    display->xdotool({"keydown", "F12"});
    const std::optional<int> status = process->waitFor(2s);
    display->xdotool({"keyup", "F12"});
    ASSERT_TRUE(status) << "still running 2 s after F12 went down";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(output(), "");
}

TEST_F(Window, TheRootPartFollowsTheHeldButtonAndReturnsAfterTheRelease) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    display->xdotool({"mousemove", "300", "250"});
    display->xdotool({"mousedown", "1"});
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return showsSprite1At(shot, {300, 250}); }, 3s));
    // Held through at least two toggles, the figure stays under the pointer.
    const auto heldUntil = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < heldUntil) {
        Bitmap shot(display->screenshot(folder.root()));
        ASSERT_NE(shot, nullptr);
        ASSERT_TRUE(showsSprite1At(shot.get(), {300, 250})) << "left the pointer while the button was held";
    }
    display->xdotool({"mousemove", "500", "400"});
    display->xdotool({"mouseup", "1"});

    // Dropped where it was, then back at the catalogue position at the next toggle (0.35 s).
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return showsSprite1At(shot, {100, 100}); }, 2s));
    EXPECT_FALSE(waitForScreen(
        [&](BITMAP* shot) {
            return showsSprite1At(shot, {300, 250});
        },
        1s))
        << "came back to the drop point without the button";
    EXPECT_FALSE(waitForScreen(
        [&](BITMAP* shot) {
            return showsSprite1At(shot, {500, 400});
        },
        500ms))
        << "followed the pointer without the button";
}

TEST_F(Window, TheCloseButtonEndsTheRunWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_GT(display->clickCloseButtons(), 0) << "the program's window does not offer to be closed";
    const std::optional<int> status = process->waitFor(2s);
    ASSERT_TRUE(status) << "still running 2 s after the close button";
    EXPECT_EQ(*status, 0);
}

TEST_F(Window, StartUpFailuresEndWithStatusOneAndOneLine) {
    struct Case {
        const char* name;
        bool withDisplay;
        std::optional<std::size_t> dataLength; // bytes of the sample data.dat kept; none for no file
        const char* message;
    };
    const std::string sampleFile = test::readFile(sampleData / "data.dat");
    const Case cases[] = {
        {"no data.dat", true, std::nullopt, "partsprite: cannot open data.dat: no such file in "},
        {"no display", false, sampleFile.size(), "partsprite: cannot start the Allegro library"},
        {"truncated data.dat", true, 12, "partsprite: cannot read data.dat: cut short: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.reset();
        if (c.withDisplay) {
            display.emplace();
        }
        std::filesystem::remove(folder.root() / "data.dat");
        if (c.dataLength) {
            folder.write("data.dat", sampleFile.substr(0, *c.dataLength));
        }
        start(display ? std::optional(display->name()) : std::nullopt);
        const std::optional<int> status = process->waitFor(10s);
        ASSERT_TRUE(status) << "still running after 10 s";
        EXPECT_EQ(*status, 1);
        const std::string text = output();
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

} // namespace
} // namespace partsprite
