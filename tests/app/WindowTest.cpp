// The real program in a real window, each test on an Xvfb server of its own, with the bundled
// sample data. Screenshots are checked by their pixels against the sample's own pictures.
#include "support/ChildProcess.h"
#include "support/DisplayedProgram.h"
#include "support/FixtureFolder.h"
#include "support/SamplePictures.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace partsprite {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::FixtureFolder;
using test::VirtualDisplay;

using Point = test::SamplePictures::Point;

const std::filesystem::path program = PARTSPRITE_PROGRAM;
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Loading pauses a second per record of the sample files; this bounds it with room to spare.
constexpr auto loadingTimeout = 60s;
// How long F12 or the close button may take to end the run on a busy machine or under the
// sanitizers, and so also how long a key that must not end it is given to do so.
constexpr auto endTimeout = 5s;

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

    // The program started last, on the display made last.
    test::DisplayedProgram shown() { return {*display, *process, folder.root()}; }

    bool waitForScreen(const std::function<bool(BITMAP*)>& wanted, std::chrono::milliseconds timeout) {
        return shown().waitForScreen(wanted, timeout);
    }

    bool showsSprite1At(BITMAP* shot, Point corner) const { return sample.showsSprite1At(shot, corner); }

    // Starts the program on its own display and waits until loading is over and sprite 1 shows.
    void startDemo() {
        display.emplace();
        start(display->name());
        const bool loaded = waitForScreen(
            [&](BITMAP* shot) {
                return showsSprite1At(shot, {100, 100});
            },
            loadingTimeout);
        const std::optional<int> ended = process->waitFor(std::chrono::milliseconds(0));
        ASSERT_TRUE(loaded) << "sprite 1 never appeared at (100, 100); "
                            << (ended ? "the program ended with status " + std::to_string(*ended)
                                      : "it still runs")
                            << "; output: " << output() << "; " << display->state();
    }

    FixtureFolder folder;
    test::SamplePictures sample{sampleData};
    std::optional<VirtualDisplay> display;
    std::unique_ptr<ChildProcess> process;
};

TEST_F(Window, Sprite1AnimatesOverTheBackgroundAndOnlyF12EndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return sample.showsBackground(shot); }, 2s));
    // The legs are swapped every 21 ticks, a little over a third of a second.
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return sample.showsLegs(shot, 5, {100, 100}); }, 5s));
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return sample.showsLegs(shot, 1, {100, 100}); }, 5s));

    // Held down through a toggle as F12 is below, since a program that polls the keys between
    // frames can miss a bare press and release. That they do not end the run is seen, rather than
    // waited for: the program reads its input in the order it came, so once a drag begun after the
    // keys went down has carried sprite 1 to the pointer and it has toggled there, every frame has
    // seen the keys held; once the drop after their release has taken it back to its catalogue
    // position and it has toggled there, every frame has seen them released.
    const auto legsAt = [&](std::int32_t part, Point corner) {
        return waitForScreen([&](BITMAP* shot) { return sample.showsLegs(shot, part, corner); }, 5s);
    };
    const test::DisplayedProgram demo = shown();
    ASSERT_TRUE(demo.xdotool({"keydown", "Escape", "q", "F11"}));
    ASSERT_TRUE(demo.xdotool({"mousemove", "300", "250"}));
    ASSERT_TRUE(demo.xdotool({"mousedown", "1"}));
    const bool toggledWhileHeld = legsAt(5, {300, 250}) && legsAt(1, {300, 250});
    EXPECT_TRUE(demo.xdotool({"keyup", "Escape", "q", "F11"}));
    EXPECT_TRUE(demo.xdotool({"mouseup", "1"}));
    ASSERT_FALSE(process->waitFor(0ms)) << "a key other than F12 ended the run";
    EXPECT_TRUE(toggledWhileHeld) << "sprite 1 did not toggle under the pointer while the keys were held";
    const bool toggledAfterRelease = legsAt(5, {100, 100}) && legsAt(1, {100, 100});
    ASSERT_FALSE(process->waitFor(0ms)) << "a key other than F12 ended the run when it was released";
    EXPECT_TRUE(toggledAfterRelease) << "sprite 1 did not toggle back at (100, 100) after the release";

    ASSERT_TRUE(shown().xdotool({"keydown", "F12"}));
    const std::optional<int> status = process->waitFor(endTimeout);
    EXPECT_TRUE(shown().xdotool({"keyup", "F12"}));
    ASSERT_TRUE(status) << "still running " << endTimeout.count() << " s after F12 went down";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(output(), "");
}

TEST_F(Window, TheRootPartFollowsTheHeldButtonAndReturnsAfterTheRelease) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const test::DisplayedProgram demo = shown();
    ASSERT_TRUE(demo.xdotool({"mousemove", "300", "250"}));
    ASSERT_TRUE(demo.xdotool({"mousedown", "1"}));
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return showsSprite1At(shot, {300, 250}); }, 3s));
    // Held through at least two toggles, the figure stays under the pointer.
    const auto underThePointer = [&](BITMAP* shot) {
        return ::testing::AssertionResult(showsSprite1At(shot, {300, 250}))
               << "left the pointer while the button was held";
    };
    EXPECT_TRUE(demo.screenThroughout(underThePointer, 1s));
    ASSERT_TRUE(demo.xdotool({"mousemove", "500", "400"}));
    // Seen there before the release, so that (500, 400) is where it was dropped.
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return showsSprite1At(shot, {500, 400}); }, 5s));
    ASSERT_TRUE(demo.xdotool({"mouseup", "1"}));
    ASSERT_TRUE(demo.xdotool({"mousemove", "420", "150"}));

    // Dropped where it was, then back at the catalogue position at the next toggle (0.35 s), and
    // there through several toggles: the same screenshots that show it there show it nowhere else.
    EXPECT_TRUE(waitForScreen([&](BITMAP* shot) { return showsSprite1At(shot, {100, 100}); }, 2s));
    const auto onlyAtTheCataloguePosition = [&](BITMAP* shot) {
        if (showsSprite1At(shot, {500, 400})) {
            return ::testing::AssertionFailure() << "came back to the drop point without the button";
        }
        if (showsSprite1At(shot, {420, 150})) {
            return ::testing::AssertionFailure() << "followed the pointer without the button";
        }
        if (showsSprite1At(shot, {300, 250})) {
            return ::testing::AssertionFailure() << "came back to where the button went down";
        }
        return ::testing::AssertionResult(showsSprite1At(shot, {100, 100}))
               << "not at the catalogue position (100, 100)";
    };
    EXPECT_TRUE(demo.screenThroughout(onlyAtTheCataloguePosition, 2s));
}

TEST_F(Window, TheCloseButtonEndsTheRunWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_GT(display->clickCloseButtons(), 0) << "the program's window does not offer to be closed";
    const std::optional<int> status = process->waitFor(endTimeout);
    ASSERT_TRUE(status) << "still running " << endTimeout.count() << " s after the close button";
    EXPECT_EQ(*status, 0);
}

// A count of a billion sprites asks for a billion one-second pauses; the run is left in one. The
// catalogue holds one part, so that its load is over in a second and the sprite list's has begun
// when the run is left.
TEST_F(Window, TheCloseButtonAndF12EndAHugeLoadWithStatusZero) {
    struct Case {
        const char* name;
        bool closeButton; // else F12 held
    };
    for (const Case& c : {Case{"the close button", true}, Case{"F12 held", false}}) {
        SCOPED_TRACE(c.name);
        folder.write("charparts.txt", "1,\nlegs_standing\n1,3,0,0,32,32,\n");
        folder.write("sprits.txt", "1000000000,\n1,0,0,0,1,1,0,0,\n");
        display.emplace();
        start(display->name());
        // The background is shown before the loads begin; after the catalogue's one second the
        // sprite list's pauses have begun.
        ASSERT_TRUE(waitForScreen([&](BITMAP* shot) { return sample.showsBackground(shot); }, loadingTimeout))
            << display->state();
        std::this_thread::sleep_for(2s);
        ASSERT_FALSE(process->waitFor(0ms)) << "ended before it was asked to";
        const auto asked = std::chrono::steady_clock::now();
        if (c.closeButton) {
            ASSERT_GT(display->clickCloseButtons(), 0);
        } else {
            ASSERT_TRUE(shown().xdotool({"keydown", "F12"}));
        }
        const std::optional<int> status = process->waitFor(3s);
        if (!c.closeButton) {
            EXPECT_TRUE(shown().xdotool({"keyup", "F12"}));
        }
        ASSERT_TRUE(status) << "still loading 3 s after " << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
        EXPECT_EQ(*status, 0);
        EXPECT_EQ(output(), "");
        process.reset();
        display.reset();
    }
}

TEST_F(Window, StartUpFailuresEndWithStatusOneAndOneLine) {
    struct Case {
        const char* name;
        bool withDisplay;
        std::optional<std::size_t> dataLength; // bytes of the sample data.dat kept; none for no file
        const char* message;
        const char* linkTo = nullptr; // data.dat is a link to this instead
    };
    const std::string sampleFile = test::readFile(sampleData / "data.dat");
    const Case cases[] = {
        {"no data.dat", true, std::nullopt, "partsprite: cannot open data.dat: no such file in "},
        {"no display", false, sampleFile.size(), "partsprite: cannot start the Allegro library"},
        {"truncated data.dat", true, 12, "partsprite: cannot read data.dat: cut short: "},
        // There is a file by that name; it is only no datafile.
        {"a device as data.dat", true, std::nullopt,
         "partsprite: cannot read data.dat: it is a device, not a file", "/dev/null"},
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
        if (c.linkTo != nullptr) {
            std::filesystem::create_symlink(c.linkTo, folder.root() / "data.dat");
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
