// The real program in a real window, each test on an Xvfb server of its own.
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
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

// Corners and edges, away from where sprites, status texts and the pointer are drawn.
constexpr std::array<std::pair<int, int>, 5> probes{{{10, 10}, {630, 10}, {320, 12}, {10, 470}, {630, 470}}};

void copySampleData(const std::filesystem::path& folder) {
    for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
        std::filesystem::copy_file(sampleData / name, folder / name);
    }
}

std::unique_ptr<ChildProcess> startProgram(const FixtureFolder& folder,
                                           const std::optional<std::string>& display) {
    ChildProcess::Options options;
    options.workingDirectory = folder.root();
    options.environment["DISPLAY"] = display;
    options.outputFile = folder.root() / "output.txt";
    return std::make_unique<ChildProcess>(std::vector<std::string>{program.string()}, options);
}

bool showsBackground(BITMAP* shot, const DATAFILE* data) {
    auto* background = static_cast<BITMAP*>(data[0].dat);
    for (const auto& [x, y] : probes) {
        if (getpixel(shot, x, y) != getpixel(background, x, y)) {
            return false;
        }
    }
    return true;
}

// Polls screenshots until the background is on screen; loading may take many seconds.
bool waitForBackground(const VirtualDisplay& display, const FixtureFolder& folder, ChildProcess& process,
                       std::chrono::seconds timeout) {
    DATAFILE* data = load_datafile((sampleData / "data.dat").c_str());
    if (data == nullptr) {
        ADD_FAILURE() << "cannot load the sample data.dat";
        return false;
    }
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!shown && std::chrono::steady_clock::now() < deadline && !process.waitFor(0ms)) {
        Bitmap shot(display.screenshot(folder.root()));
        shown = shot != nullptr && showsBackground(shot.get(), data);
        if (!shown) {
            std::this_thread::sleep_for(250ms);
        }
    }
    unload_datafile(data);
    return shown;
}

TEST(Window, ShowsTheBackgroundAndOnlyF12EndsTheRunWithStatusZero) {
    VirtualDisplay display;
    FixtureFolder folder;
    copySampleData(folder.root());
    auto process = startProgram(folder, display.name());

    ASSERT_TRUE(waitForBackground(display, folder, *process, 60s))
        << test::readFile(folder.root() / "output.txt");

    for (const char* other : {"Escape", "q", "F11"}) {
        display.xdotool({"key", other});
    }
    EXPECT_FALSE(process->waitFor(500ms)) << "a key other than F12 ended the run";

    display.xdotool({"keydown", "F12"});
    const std::optional<int> status = process->waitFor(2s);
    display.xdotool({"keyup", "F12"});
    ASSERT_TRUE(status) << "still running 2 s after F12 went down";
    EXPECT_EQ(*status, 0);
}

TEST(Window, TheCloseButtonEndsTheRunWithStatusZero) {
    VirtualDisplay display;
    FixtureFolder folder;
    copySampleData(folder.root());
    auto process = startProgram(folder, display.name());
    ASSERT_TRUE(waitForBackground(display, folder, *process, 60s))
        << test::readFile(folder.root() / "output.txt");

    ASSERT_GT(display.clickCloseButtons(), 0) << "the program's window does not offer to be closed";
    const std::optional<int> status = process->waitFor(2s);
    ASSERT_TRUE(status) << "still running 2 s after the close button";
    EXPECT_EQ(*status, 0);
}

struct FailureCase {
    const char* name;
    bool withDisplay;
    bool withData;
    const char* message;
};

TEST(Window, StartUpFailuresEndWithStatusOneAndOneLine) {
    const FailureCase cases[] = {
        {"no data.dat", true, false, "partsprite: cannot open data.dat: no such file in "},
        {"no display", false, true, "partsprite: cannot start the Allegro library"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<VirtualDisplay> display;
        if (c.withDisplay) {
            display.emplace();
        }
        FixtureFolder folder;
        if (c.withData) {
            copySampleData(folder.root());
        }
        auto process = startProgram(folder, display ? std::optional(display->name()) : std::nullopt);
        const std::optional<int> status = process->waitFor(10s);
        ASSERT_TRUE(status) << "still running after 10 s";
        EXPECT_EQ(*status, 1);
        const std::string output = test::readFile(folder.root() / "output.txt");
        EXPECT_EQ(output.rfind(c.message, 0), 0u) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

} // namespace
} // namespace partsprite
