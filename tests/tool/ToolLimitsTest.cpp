// How the tool ends when the machine, not the data, fails it: memory that runs out at any point
// of a check ends with a message and status 2, never an abort; findings that cannot be written to
// the output are a failure too.

#include "support/AddressSanitized.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/SmallDisk.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using test::runTool;

const fs::path sampleData = PARTSPRITE_SAMPLE_DATA;

TEST(ToolLimits, MemoryThatRunsOutAnywhereEndsWithAMessageAndStatus2) {
#ifdef PARTSPRITE_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizer reserves more address space than any of these limits";
#endif
    FixtureFolder folder;
    // Lists large enough that a limit falls at different places of the load: the read of the text,
    // the records, the check's own tables.
    {
        std::ofstream parts(folder.path("charparts.txt"), std::ios::binary);
        std::ofstream list(folder.path("sprits.txt"), std::ios::binary);
        const int records = 200000;
        parts << records << ",\n";
        list << records << ",\n";
        for (int id = 1; id <= records; ++id) {
            parts << "part" << id << "\n" << id << ",3,0,0,32,32,\n";
            list << id << ",0,32,32,1," << id << ",0,0,\n";
        }
    }
    fs::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
    int outOfMemory = 0;
    for (const long megabytes : {40L, 56L, 72L, 96L, 128L, 1024L}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MiB of address space");
        const std::string report = test::reportFromChild([&]() {
            const auto bytes = static_cast<rlim_t>(megabytes) << 20;
            const rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) {
                return std::string("cannot limit the address space");
            }
            const test::ToolRun run = runTool({"check"}, folder.root());
            std::string told;
            for (const std::string& line : run.lines) {
                if (std::regex_match(line,
                                     std::regex("partsprite-tool( check)?: (cannot read (charparts|sprits)"
                                                "\\.txt: )?not enough memory( to read it)?"))) {
                    told = line;
                }
            }
            return std::to_string(run.status) + "|" + told + "|" + run.output.substr(0, 300);
        });
        const int status = std::stoi(report.substr(0, report.find('|')));
        // 0 or 1 when the check got through, 2 with its cause when memory ran out; an abort is 134.
        EXPECT_TRUE(status == 0 || status == 1 || status == 2) << report;
        EXPECT_EQ(report.find("terminate"), std::string::npos) << report;
        if (status == 2) {
            ++outOfMemory;
            EXPECT_NE(report.substr(report.find('|'), 2), "||") << report;
        }
    }
    // The limits are no test unless some of them are too small.
    EXPECT_GT(outOfMemory, 0);
}

TEST(ToolLimits, FindingsThatCannotBeWrittenEndWithStatus2) {
    FixtureFolder folder;
    fs::copy_file(PARTSPRITE_ASSETS "/charparts.txt", folder.root() / "charparts.txt");
    fs::copy_file(PARTSPRITE_ASSETS "/sprits.txt", folder.root() / "sprits.txt");
    fs::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
    for (const char* format : {"text", "json"}) {
        SCOPED_TRACE(format);
        test::ChildProcess::Options options;
        options.workingDirectory = folder.root();
        // The system's full device: every write fails with ENOSPC.
        options.outputFile = "/dev/full";
        EXPECT_EQ(test::runCommand({PARTSPRITE_TOOL, "check", "--format", format}, options,
                                   std::chrono::seconds(30)),
                  2);
        // The same check with somewhere to write gets through.
        EXPECT_LT(runTool({"check", "--format", format}, folder.root()).status, 2);
    }
}

} // namespace
} // namespace partsprite
