// The real program under valgrind's memcheck on an Xvfb of its own: loading, several toggles, a
// drag and F12, with no memory error and no block definitely lost.
#include "support/ChildProcess.h"
#include "support/DisplayedProgram.h"
#include "support/FixtureFolder.h"
#include "support/SamplePictures.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

namespace partsprite {
namespace {

using namespace std::chrono_literals;

// Loading takes a second per record (ten in the sample) and valgrind slows the rest of start-up
// many times over; on a busy machine a frame may take a second or more.
constexpr auto loadingTimeout = 120s;
constexpr auto frameTimeout = 20s;

TEST(Memcheck, ARunWithTogglesADragAndF12HasNoErrorAndLosesNothing) {
    test::VirtualDisplay display;
    test::FixtureFolder folder;
    const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;
    for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
        std::filesystem::copy_file(sampleData / name, folder.root() / name);
    }
    const test::SamplePictures sample(sampleData);
    const std::string log = folder.path("memcheck.log");
    test::ChildProcess::Options options;
    options.workingDirectory = folder.root();
    options.environment["DISPLAY"] = display.name();
    options.outputFile = folder.root() / "output.txt";
    // Valgrind runs one thread at a time; without its fair scheduling the frame loop, which never
    // waits, can hold the library's input thread off for many seconds on a busy machine, and the
    // mouse and F12 reach the program late or not at all.
    test::ChildProcess program({"valgrind", "--tool=memcheck", "--fair-sched=yes", "--error-exitcode=99",
                                "--leak-check=full", "--show-leak-kinds=definite",
                                "--errors-for-leak-kinds=definite", "--child-silent-after-fork=yes",
                                "--log-file=" + log, PARTSPRITE_PROGRAM},
                               options);
    const test::DisplayedProgram shown(display, program, folder.root());
    const auto failureText = [&] {
        return test::readFile(log) + test::readFile(folder.root() / "output.txt") + display.state();
    };
    const auto showsSprite1At = [&](test::SamplePictures::Point corner) {
        return [&sample, corner](BITMAP* shot) { return sample.showsSprite1At(shot, corner); };
    };

    // Each step is seen on the screen before the next, so all of them ran under memcheck.
    ASSERT_TRUE(shown.waitForScreen(showsSprite1At({100, 100}), loadingTimeout))
        << "loading never ended with sprite 1 at (100, 100)\n"
        << failureText();
    for (const std::int32_t legs : {5, 1}) {
        ASSERT_TRUE(shown.waitForScreen(
            [&](BITMAP* shot) {
                return sample.showsLegs(shot, legs, {100, 100});
            },
            frameTimeout))
            << "never toggled to part " << legs << "\n"
            << failureText();
    }
    ASSERT_TRUE(shown.xdotool({"mousemove", "300", "250"}));
    ASSERT_TRUE(shown.xdotool({"mousedown", "1"}));
    ASSERT_TRUE(shown.waitForScreen(showsSprite1At({300, 250}), frameTimeout))
        << "never under the held button at (300, 250)\n"
        << failureText();
    ASSERT_TRUE(shown.xdotool({"mousemove", "400", "300"}));
    ASSERT_TRUE(shown.waitForScreen(showsSprite1At({400, 300}), frameTimeout))
        << "never dragged to (400, 300)\n"
        << failureText();
    ASSERT_TRUE(shown.xdotool({"mouseup", "1"}));
    ASSERT_TRUE(shown.waitForScreen(showsSprite1At({100, 100}), frameTimeout))
        << "never back at (100, 100) after the drag\n"
        << failureText();

    ASSERT_TRUE(shown.xdotool({"keydown", "F12"}));
    const std::optional<int> status = program.waitFor(60s);
    EXPECT_TRUE(shown.xdotool({"keyup", "F12"}));
    ASSERT_TRUE(status) << "still running 60 s after F12\n" << failureText();
    const std::string report = test::readFile(log);
    EXPECT_EQ(*status, 0) << report;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("definitely lost: 0 bytes|All heap blocks were freed")))
        << report;
}

} // namespace
} // namespace partsprite
