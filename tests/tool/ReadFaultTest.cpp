// The tool's inputs when they are no files to read: a pipe, a device that never ends or is empty,
// a sparse file of 30 GB, a file whose read fails. Every command must refuse each at once as a read
// error (status 2, the file and the cause named) instead of blocking, reading without end or
// aborting.

#include "support/FixtureFolder.h"
#include "support/RefusedInput.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using test::runTool;

const fs::path sampleData = PARTSPRITE_SAMPLE_DATA;

using test::RefusedKind;

struct Case {
    const char* file;
    RefusedKind kind;
};

const Case cases[] = {
    {"charparts.txt", RefusedKind::pipe},
    {"sprits.txt", RefusedKind::pipe},
    {"data.dat", RefusedKind::pipe},
    {"charparts.txt", RefusedKind::endlessDevice},
    {"sprits.txt", RefusedKind::endlessDevice},
    {"data.dat", RefusedKind::endlessDevice},
    {"data.dat", RefusedKind::emptyDevice},
    {"charparts.txt", RefusedKind::sparse},
    {"sprits.txt", RefusedKind::sparse},
    {"data.dat", RefusedKind::sparse},
    {"charparts.txt", RefusedKind::failingRead},
    {"sprits.txt", RefusedKind::failingRead},
};

TEST(ReadFault, EveryCommandRefusesWhatIsNoFileToReadAtOnceWithStatus2) {
    const std::vector<std::vector<std::string>> commands = {
        {"check"},
        {"render", "--sprite", "1", "--out", "out.png"},
        {"render", "--sprite", "1", "--animate", "--out", "out.gif"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& command : commands) {
            const test::RefusedInput& input = test::refusedInput(c.kind);
            SCOPED_TRACE(std::string(c.file) + " as " + input.what + ", " + command.back());
            FixtureFolder folder;
            fs::copy_file(PARTSPRITE_ASSETS "/charparts.txt", folder.root() / "charparts.txt");
            fs::copy_file(PARTSPRITE_ASSETS "/sprits.txt", folder.root() / "sprits.txt");
            fs::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
            const fs::path path = folder.root() / c.file;
            fs::remove(path);
            ASSERT_NO_FATAL_FAILURE(test::makeRefusedInput(c.kind, path));
            const auto start = std::chrono::steady_clock::now();
            const test::ToolRun run = runTool(command, folder.root());
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.output, "partsprite-tool " + command.front() + ": cannot read " + c.file + ": " +
                                      input.cause + "\n");
            EXPECT_FALSE(fs::exists(folder.root() / command.back()));
        }
    }
}

} // namespace
} // namespace partsprite
