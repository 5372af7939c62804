// The tool's inputs when they are no files to read: a pipe, a device that never ends or is empty,
// a sparse file of 30 GB, a file whose read fails. Every command must refuse each at once as a read
// error (status 2, the file and the cause named) instead of blocking, reading without end or
// aborting.

#include "support/FixtureFolder.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using test::runTool;

const fs::path sampleData = PARTSPRITE_SAMPLE_DATA;

enum class Kind : std::uint8_t { pipe, endlessDevice, emptyDevice, sparse, failingRead };

struct Case {
    const char* file;
    Kind kind;
    const char* cause;
};

const char* const tooLarge =
    "it is too large to read: 32212254720 bytes, and the most the programs read is 1073741824";

const Case cases[] = {
    {"charparts.txt", Kind::pipe, "it is a pipe, not a file"},
    {"sprits.txt", Kind::pipe, "it is a pipe, not a file"},
    {"data.dat", Kind::pipe, "it is a pipe, not a file"},
    {"sprits.txt", Kind::endlessDevice, "it is a device, not a file"},
    {"data.dat", Kind::endlessDevice, "it is a device, not a file"},
    {"data.dat", Kind::emptyDevice, "it is a device, not a file"},
    {"charparts.txt", Kind::sparse, tooLarge},
    {"sprits.txt", Kind::sparse, tooLarge},
    {"data.dat", Kind::sparse, tooLarge},
    {"charparts.txt", Kind::failingRead, "an input/output error"},
    {"sprits.txt", Kind::failingRead, "an input/output error"},
};

const char* const kindNames[] = {"a pipe", "/dev/zero", "/dev/null", "a sparse file of 30 GB",
                                 "a file whose read fails"};

TEST(ReadFault, EveryCommandRefusesWhatIsNoFileToReadAtOnceWithStatus2) {
    const std::vector<std::vector<std::string>> commands = {
        {"check"},
        {"render", "--sprite", "1", "--out", "out.png"},
        {"render", "--sprite", "1", "--animate", "--out", "out.gif"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(std::string(c.file) + " as " + kindNames[static_cast<int>(c.kind)] + ", " +
                         command.back());
            FixtureFolder folder;
            fs::copy_file(PARTSPRITE_ASSETS "/charparts.txt", folder.root() / "charparts.txt");
            fs::copy_file(PARTSPRITE_ASSETS "/sprits.txt", folder.root() / "sprits.txt");
            fs::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
            const fs::path path = folder.root() / c.file;
            fs::remove(path);
            switch (c.kind) {
            case Kind::pipe:
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                break;
            case Kind::endlessDevice:
                fs::create_symlink("/dev/zero", path);
                break;
            case Kind::emptyDevice:
                fs::create_symlink("/dev/null", path);
                break;
            case Kind::sparse:
                std::ofstream(path, std::ios::binary) << "1,\n";
                fs::resize_file(path, 30ull << 30);
                break;
            case Kind::failingRead:
                // A regular file whose first read fails with EIO, in whatever process reads it.
                fs::create_symlink("/proc/self/mem", path);
                break;
            }
            const auto start = std::chrono::steady_clock::now();
            const test::ToolRun run = runTool(command, folder.root());
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.output, "partsprite-tool " + command.front() + ": cannot read " + c.file + ": " +
                                      c.cause + "\n");
            EXPECT_FALSE(fs::exists(folder.root() / command.back()));
        }
    }
}

} // namespace
} // namespace partsprite
