// Every picture the tool writes, where writing goes wrong: a full disk, something else in the
// output's place, links planted where the tool once put its temporary files, and two renders to
// one output at once. The old picture must stay byte for byte, the message must name the cause,
// and no file may be left beside the output.

#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/InTheWay.h"
#include "support/SmallDisk.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using test::runTool;

const fs::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Written into each fixture folder as charparts.txt by SetUp; the tests only render sprites 1 and
// 2 from it together with the sprite text below.
const char* const parts = "3,\nlegs\n1,3,0,0,32,32,\nhead\n3,3,2,0,32,32,\nhat\n6,1,0,0,32,16,\n";
const char* const sprites = "2,\n1,0,32,32,1,1,0,0,\n2,0,32,32,3,1,0,0,3,0,-36,6,0,-6,\n";
// Put at the output's path before a run; a failed write must leave exactly these bytes, while a
// write with room enough must replace them.
const std::string oldPicture = "the old picture, which must stay\n";

// The names in `folder`, sorted, links marked.
std::vector<std::string> namesIn(const fs::path& folder) {
    // Sorting makes the list independent of directory iteration order, and the " (link)" mark
    // tells a planted link from a regular file of the same name; dot-named files count too, so
    // stray hidden files show up.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string() + (entry.is_symlink() ? " (link)" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each name is followed by one space, so an empty folder gives "" and {"a","b"} gives "a b ";
// expected strings are built with this same function so the trailing space matches.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name + " ";
    }
    return text;
}

class WriteFault : public ::testing::Test {
protected:
    // Each test starts with the two text inputs, a copy of the sample data.dat and an empty place
    // folder; the tests recreate place themselves between iterations.
    void SetUp() override {
        folder.write("charparts.txt", parts);
        folder.write("sprits.txt", sprites);
        fs::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        fs::create_directory(place);
    }

    FixtureFolder folder;
    // Declared after folder so that folder is constructed first and root() is usable here.
    const fs::path place = folder.root() / "place";
};

struct Output {
    const char* name;
    std::vector<std::string> arguments;
};

// Each writer of the tool: the four picture formats and the animation.
const Output outputs[] = {
    {"out.png", {"render", "--sprite", "2", "--crop", "--out", "place/out.png"}},
    {"out.bmp", {"render", "--sprite", "2", "--crop", "--out", "place/out.bmp"}},
    {"out.pcx", {"render", "--sprite", "2", "--crop", "--out", "place/out.pcx"}},
    {"out.tga", {"render", "--sprite", "2", "--crop", "--out", "place/out.tga"}},
    {"anim.gif", {"render", "--sprite", "2", "--crop", "--animate", "--out", "place/anim.gif"}},
};

TEST_F(WriteFault, AFullDiskNamesItsCauseWithStatus2AndKeepsTheOldPicture) {
    for (const Output& output : outputs) {
        for (const bool leaveRoom : {false, true}) {
            SCOPED_TRACE(std::string(output.name) + (leaveRoom ? ", room enough" : ", disk full"));
            fs::remove_all(place);
            fs::create_directory(place);
            // The lambda's work comes back only as one string: how the disk was limited, the exit
            // status, the tool's message, the file's bytes and the folder listing, joined by "\n"
            // and "|".
            const std::string report = test::reportFromChild([&]() {
                // Every picture is larger than the limit, the messages are not.
                const std::string how = test::makeDiskFull(
                    place, [&]() { std::ofstream(place / output.name, std::ios::binary) << oldPicture; },
                    leaveRoom, 1024);
                const test::ToolRun run = runTool(output.arguments, folder.root());
                return how + "\n" + std::to_string(run.status) + "\n" + run.output + "|" +
                       test::readFile(place / output.name) + "|" + joined(namesIn(place));
            });
            const std::string how = report.substr(0, report.find('\n'));
            SCOPED_TRACE(how);
            // The name listing is taken after the last '|', so a '|' inside the tool's message or
            // the picture bytes cannot shift it.
            const std::string rest = report.substr(report.find('\n') + 1);
            std::vector<std::string> names{output.name};
            // A leftover "filler" entry is expected only when the limit is a memory disk that was
            // filled, not when the limit is a file size or room was left.
            if (test::isMemoryDisk(how) && !leaveRoom) {
                names.emplace_back("filler");
            }
            std::sort(names.begin(), names.end());
            if (leaveRoom) {
                // "0\n|" means status 0 with an empty message, directly followed by the file
                // bytes.
                EXPECT_EQ(rest.substr(0, 3), "0\n|");
                EXPECT_EQ(rest.find(oldPicture), std::string::npos) << rest.substr(0, 200);
                EXPECT_EQ(rest.substr(rest.rfind('|') + 1), joined(names));
            } else {
                // The expected cause depends on how the limit was imposed: a filled memory disk
                // reports missing space, otherwise the file-size limit is hit.
                const std::string cause = test::isMemoryDisk(how) ? "no space left on the device"
                                                                  : "the file would be larger than allowed";
                EXPECT_EQ(rest, "2\npartsprite-tool render: cannot write place/" + std::string(output.name) +
                                    ": " + cause + "\n|" + oldPicture + "|" + joined(names));
            }
        }
    }
}

TEST_F(WriteFault, WhatStandsInTheOutputsPlaceIsRefusedAndLeftAsItWas) {
    for (const Output& output : outputs) {
        for (const test::InTheWayKind kind :
             {test::InTheWayKind::folder, test::InTheWayKind::pipe, test::InTheWayKind::danglingLink}) {
            const test::InTheWay& c = test::inTheWay(kind);
            SCOPED_TRACE(std::string(output.name) + ", " + c.what);
            fs::remove_all(place);
            fs::create_directory(place);
            const fs::path target = place / output.name;
            // HasFailure below also catches non-fatal failures that makeInTheWay may have
            // recorded, so the tool is not run against a half-made obstacle.
            ASSERT_TRUE(test::makeInTheWay(kind, target));
            ASSERT_FALSE(HasFailure());
            // symlink_status does not follow links, so a dangling link is recorded as a link
            // rather than as a missing file, and the check after the run sees whether it was
            // replaced.
            const fs::file_type before = fs::symlink_status(target).type();
            const test::ToolRun run = runTool(output.arguments, folder.root());
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.output, "partsprite-tool render: cannot write place/" + std::string(output.name) +
                                      ": " + c.cause + "\n");
            EXPECT_EQ(fs::symlink_status(target).type(), before);
            // One entry means only the obstacle itself remains; no other file was left beside it.
            EXPECT_EQ(namesIn(place).size(), 1u);
        }
    }
}

TEST_F(WriteFault, LinksPlantedAtTheOldTemporaryNamesAreNeverWrittenThrough) {
    // The names the tool and the record files' saves once used, each a link to a victim.
    const fs::path victim = folder.root() / "victim.txt";
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.name);
        fs::remove_all(place);
        fs::create_directory(place);
        // Rewritten for every output so each iteration checks fresh text; mode 0600 lets the test
        // notice if a write through a link changed the victim's permissions.
        std::ofstream(victim, std::ios::binary) << "the victim's own text\n";
        ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
        const std::string name = output.name;
        // For out.png these are ".out.png.partial.png", ".out.png.partial", "out.png.saving" and
        // "out.png.partsprite-edit", each a link to the victim.
        const std::vector<std::string> planted{"." + name + ".partial" + fs::path(name).extension().string(),
                                               "." + name + ".partial", name + ".saving",
                                               name + ".partsprite-edit"};
        for (const std::string& plant : planted) {
            fs::create_symlink(victim, place / plant);
        }
        const test::ToolRun run = runTool(output.arguments, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(test::readFile(victim), "the victim's own text\n");
        struct stat victimAfter {};
        ASSERT_EQ(::stat(victim.c_str(), &victimAfter), 0);
        EXPECT_EQ(victimAfter.st_mode & 0777, 0600u);
        // The output must be a new regular file, not one of the links followed or the output
        // itself turned into a link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place / name)));
        std::vector<std::string> expected{name};
        for (const std::string& plant : planted) {
            expected.push_back(plant + " (link)");
        }
        std::sort(expected.begin(), expected.end());
        // Every planted link must still be there as a link, with the output the only new entry.
        EXPECT_EQ(namesIn(place), expected);
    }
}

TEST_F(WriteFault, TwoRendersToOneOutputAtOnceLeaveOneWholePicture) {
    // The two pictures alone, to know them when they come out of the race.
    const std::vector<std::string> sprite1{"render", "--sprite", "1", "--crop", "--out", "place/one.png"};
    const std::vector<std::string> sprite2{"render", "--sprite", "2", "--crop", "--out", "place/two.png"};
    ASSERT_EQ(runTool(sprite1, folder.root()).status, 0);
    ASSERT_EQ(runTool(sprite2, folder.root()).status, 0);
    const std::string one = test::readFile(place / "one.png");
    const std::string two = test::readFile(place / "two.png");
    // The race can only be judged if the two pictures differ; identical bytes would make any
    // result look whole.
    ASSERT_NE(one, two);
    fs::create_directory(folder.root() / "race");
    int ones = 0;
    int twos = 0;
    // Twenty-five rounds give the two renders many chances to interleave their writes to
    // race/out.png.
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<test::ChildProcess>> renders;
        for (const char* sprite : {"1", "2"}) {
            test::ChildProcess::Options options;
            options.workingDirectory = folder.root();
            // Each child's messages go to output1 or output2, named after its sprite so a failure
            // can be shown below.
            options.outputFile = folder.root() / (std::string("output") + sprite);
            renders.push_back(std::make_unique<test::ChildProcess>(
                std::vector<std::string>{PARTSPRITE_TOOL, "render", "--sprite", sprite, "--crop", "--out",
                                         "race/out.png"},
                options));
        }
        for (std::size_t i = 0; i < renders.size(); ++i) {
            // Children were started in the order sprite 1 then sprite 2, so index i pairs with the
            // file "output" + (i + 1).
            EXPECT_EQ(renders[i]->waitFor(std::chrono::seconds(30)), 0)
                << test::readFile(folder.root() / ("output" + std::to_string(i + 1)));
        }
        const std::string result = test::readFile(folder.root() / "race" / "out.png");
        // The result must equal one of the reference pictures byte for byte; a mix of the two or a
        // cut-off file fails here.
        EXPECT_TRUE(result == one || result == two) << result.size() << " bytes";
        ones += result == one ? 1 : 0;
        twos += result == two ? 1 : 0;
        EXPECT_EQ(namesIn(folder.root() / "race"), std::vector<std::string>{"out.png"});
    }
    // The counts are only recorded, not checked, since either render may finish last in any round.
    RecordProperty("won by sprite 1", ones);
    RecordProperty("won by sprite 2", twos);
}

} // namespace
} // namespace partsprite
