// How the program, the editor and the check end when memory runs out where no loader expects it:
// a part name of 64 MiB is copied into every slot that uses it, so under a limited address space
// the copies, not the loads, run out. Whatever the limit, the program and the editor end with
// status 1 and one line, or get through their loading and first frames having said nothing, and
// then end by themselves (PARTSPRITE_END_AFTER_FRAMES); never an abort, a crash or a hang.

#include "support/AddressSanitized.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::FixtureFolder;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

struct Program {
    const char* name;
    std::filesystem::path file;
    std::vector<std::string> arguments;
};

// Frames after which a run that got through ends by itself: its loading is behind it then, and
// the first frames have made the copies that the limits are set for.
constexpr const char* framesToRun = "3";
// Only against a hang: a run ends on its own progress long before this, however busy the machine.
constexpr auto noRunLasts = 90s;

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

// A folder whose only sprite shows a part with a 64 MiB name in all ten slots.
class LongName : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string longName(64 << 20, 'a');
        folder.write("charparts.txt", "2,\n" + longName + "\n1,3,0,0,32,32,\nb\n2,3,1,0,32,32,\n");
        std::string slots;
        for (int slot = 0; slot < 10; ++slot) {
            slots += "1,0,0,";
        }
        folder.write("sprits.txt", "1,\n1,0,0,0,10," + slots + "\n");
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
    }

    FixtureFolder folder;
};

class OutOfMemory : public LongName, public ::testing::WithParamInterface<Program> {};

TEST_P(OutOfMemory, EndsWithStatusOneAndOneLineOrGetsThroughSilently) {
#ifdef PARTSPRITE_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizer reserves more address space than any of these limits";
#endif
    const Program& program = GetParam();
    const test::VirtualDisplay display("1280x1024x24");
    const std::string told = std::string(program.name) + ": not enough memory\n";
    int outOfMemory = 0;
    for (const long megabytes : {256L, 384L, 512L, 768L}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MiB of address space");
        ChildProcess::Options options;
        options.workingDirectory = folder.root();
        options.environment["DISPLAY"] = display.name();
        options.environment["PARTSPRITE_END_AFTER_FRAMES"] = framesToRun;
        options.outputFile = folder.root() / "output.txt";
        // The shell's limit is the process's own from its first instruction, as a user's would be.
        std::string command =
            "ulimit -v " + std::to_string(megabytes * 1024) + " && exec '" + program.file.string() + "'";
        for (const std::string& argument : program.arguments) {
            command += " '" + argument + "'";
        }
        ChildProcess process({"sh", "-c", command}, options);
        const std::optional<int> status = process.waitFor(noRunLasts);
        if (!status) {
            process.stop(SIGKILL);
        }
        ASSERT_TRUE(status) << "neither ended nor got through its first frames in " << noRunLasts.count()
                            << " s; it said: " << test::readFile(folder.root() / "output.txt");
        const std::string output = test::readFile(folder.root() / "output.txt");
        if (*status == 0) {
            // Through its first frames and out, having said nothing.
            EXPECT_EQ(output, "");
            continue;
        }
        EXPECT_EQ(*status, 1) << output;
        EXPECT_EQ(output.rfind(std::string(program.name) + ": ", 0), 0U) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
        if (output == told) {
            ++outOfMemory;
        }
    }
    // The limits are no test unless some of them reach the guard around the whole run.
    EXPECT_GT(outOfMemory, 0);
}

// The check reads the lists with the program's loaders, which leave out a record that memory ran
// out for; it must then say so rather than check a record that is not there.
TEST_F(LongName, TheCheckEndsWithStatus2WhereverMemoryRunsOut) {
#ifdef PARTSPRITE_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizer reserves more address space than any of these limits";
#endif
    int outOfMemory = 0;
    // Steps finer than the name, so that one falls inside each of its copies.
    for (long megabytes = 192; megabytes <= 320; megabytes += 16) {
        SCOPED_TRACE(std::to_string(megabytes) + " MiB of address space");
        ChildProcess::Options options;
        options.workingDirectory = folder.root();
        options.outputFile = folder.root() / "output.txt";
        const int status = test::runCommand(
            {"sh", "-c",
             "ulimit -v " + std::to_string(megabytes * 1024) + " && exec '" PARTSPRITE_TOOL "' check"},
            options, 60s);
        const std::string output = test::readFile(folder.root() / "output.txt");
        // 1 for the findings of a check that got through; 2 with the cause when memory ran out.
        EXPECT_TRUE(status == 1 || status == 2) << status << ": " << output.substr(0, 300);
        if (status == 2) {
            ++outOfMemory;
            EXPECT_NE(output.find("not enough memory"), std::string::npos) << output.substr(0, 300);
        }
    }
    EXPECT_GT(outOfMemory, 0);
}

INSTANTIATE_TEST_SUITE_P(Program, OutOfMemory,
                         ::testing::Values(Program{"partsprite", PARTSPRITE_PROGRAM, {}},
                                           Program{"partsprite-edit", PARTSPRITE_EDITOR, {"."}}));

} // namespace
} // namespace partsprite
