// The real program under valgrind's memcheck on an Xvfb of its own: loading, several toggles, a
// drag and F12, with no memory error and no block definitely lost.
#include "support/ChildProcess.h"
#include "support/DisplayedProgram.h"
#include "support/FixtureFolder.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

namespace partsprite {
namespace {

using namespace std::chrono_literals;

TEST(Memcheck, ARunWithTogglesADragAndF12HasNoErrorAndLosesNothing) {
    test::VirtualDisplay display;
    test::FixtureFolder folder;
    for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
        std::filesystem::copy_file(std::filesystem::path(PARTSPRITE_SAMPLE_DATA) / name,
                                   folder.root() / name);
    }
    const std::string log = folder.path("memcheck.log");
    test::ChildProcess::Options options;
    options.workingDirectory = folder.root();
    options.environment["DISPLAY"] = display.name();
    options.outputFile = folder.root() / "output.txt";
    test::ChildProcess program({"valgrind", "--tool=memcheck", "--error-exitcode=99", "--leak-check=full",
                                "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
                                "--child-silent-after-fork=yes", "--log-file=" + log, PARTSPRITE_PROGRAM},
                               options);
    const test::DisplayedProgram shown(display, program, folder.root());

    // Loading takes a second per record (ten in the sample) and valgrind slows the rest of
    // start-up; the toggles, every 0.35 s, then go on through the drag below.
    std::this_thread::sleep_for(20s);
    ASSERT_FALSE(program.waitFor(0ms)) << test::readFile(log) << test::readFile(folder.root() / "output.txt");
    ASSERT_TRUE(shown.xdotool({"mousemove", "300", "250"}));
    ASSERT_TRUE(shown.xdotool({"mousedown", "1"}));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(shown.xdotool({"mousemove", "400", "300"}));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(shown.xdotool({"mouseup", "1"}));
    std::this_thread::sleep_for(1s);

    ASSERT_TRUE(shown.xdotool({"keydown", "F12"}));
    const std::optional<int> status = program.waitFor(60s);
    EXPECT_TRUE(shown.xdotool({"keyup", "F12"}));
    ASSERT_TRUE(status) << "still running 60 s after F12";
    const std::string report = test::readFile(log);
    EXPECT_EQ(*status, 0) << report;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("definitely lost: 0 bytes|All heap blocks were freed")))
        << report;
}

} // namespace
} // namespace partsprite
