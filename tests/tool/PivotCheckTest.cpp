// The check of pivots.txt, run as users run it: the built tool in a folder of fixture files, each
// finding at the place of the field it is about.
#include "support/FixtureFolder.h"
#include "tool/CheckFindings.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::runTool;

// data.dat comes from the sample data in every case. The pivot check needs it present, but no case
// varies it.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Sprites 1 to 3 of the five parts, and the animations walk and idle.
const std::string sprites = "3,\n1,0,32,32,2,1,0,0,2,8,-40,\n2,0,32,32,1,3,0,0,\n3,0,32,32,1,4,0,0,\n";
// The format is a count, then per animation a name line and a line of frame count followed by
// sprite id and duration pairs. Here walk shows sprites 1 and 2 for 10 each, and idle shows sprite
// 3 for 60.
const std::string animations = "2,\nwalk\n2,1,10,2,10,\nidle\n1,3,60,\n";

// Each case is one run of check. A finding's place is file:line:column of the field it is about.
// In "sprite 2, point 0,-40000," the y value starts at column 19, after the 16 characters of
// "sprite 2, point " and the 2 of "0,". status is 1 when any finding is an error and 0 when there
// are only warnings or none.
struct PivotCheckCase {
    const char* name;
    const char* animations; // null: the folder has no animations.txt
    std::string pivots;
    std::vector<test::ExpectedFinding> findings;
    int status;
};

// With this PrintTo, gtest names a failing parameter by its case name instead of dumping the
// struct's bytes.
void PrintTo(const PivotCheckCase& c, std::ostream* out) {
    *out << c.name;
}

class PivotCheckCases : public ::testing::TestWithParam<PivotCheckCase> {};

TEST_P(PivotCheckCases, ReportsAtThePlaceWhereItHappens) {
    const PivotCheckCase& c = GetParam();
    FixtureFolder folder;
    folder.write("charparts.txt", test::fiveParts());
    folder.write("sprits.txt", sprites);
    // A null animations leaves the folder without animations.txt, so every animation pivot names
    // an animation that is not held.
    if (c.animations != nullptr) {
        folder.write("animations.txt", c.animations);
    }
    folder.write("pivots.txt", c.pivots);
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");

    // check gets no folder argument and is run with the folder as its working directory, so it
    // reads the files from there.
    const test::ToolRun run = runTool({"check"}, folder.root());
    EXPECT_EQ(run.status, c.status) << run.output;
    // The findings in the output are matched against the case's list, place, severity and text.
    test::expectFindings(run, c.findings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, PivotCheckCases, ::testing::Values(
    PivotCheckCase{"sound pivots of every mode", animations.c_str(),
        "5,\nsprite 1, root\nsprite 2, point -12,150,\nsprite 3, center\nanimation walk feet\nanimation swap root\n", {}, 0},
    PivotCheckCase{"no pivots", animations.c_str(), "0,\n", {}, 0},
    PivotCheckCase{"a sprite the list does not hold", animations.c_str(), "1,\nsprite 9, feet\n",
        {{"pivots.txt:2:8", "warning", "the sprite list holds no sprite 9: export has no frame for this pivot"}}, 0},
    PivotCheckCase{"an animation animations.txt does not hold", animations.c_str(), "1,\nanimation run feet\n",
        {{"pivots.txt:2:11", "warning", "animations.txt holds no animation named 'run': export has no animation for this pivot"}}, 0},
    PivotCheckCase{"an animation's pivot in a folder without animations", nullptr, "1,\nanimation walk feet\n",
        {{"pivots.txt:2:11", "warning", "animations.txt holds no animation named 'walk'"}}, 0},
    // Every record but the last of one sprite is shadowed by the last, which each names.
    PivotCheckCase{"a sprite given three times", animations.c_str(),
        "4,\nsprite 2, root\nsprite 3, root\nsprite 2, feet\nsprite 2, point 1,2,\n",
        {{"pivots.txt:2:8", "warning", "sprite 2 is given a pivot again by record 4, which export takes instead, so this record is never used"},
         {"pivots.txt:4:8", "warning", "sprite 2 is given a pivot again by record 4"}}, 0},
    // A record that the look-ups pass over wins nothing.
    PivotCheckCase{"a later record of no use does not shadow", animations.c_str(),
        "2,\nanimation walk root\nanimation walk top\n",
        {{"pivots.txt:3:16", "error", "the pivot 'top' is none of root, feet, center and point X,Y: export passes the record over"}}, 1},
    // An animation and a sprite are looked up apart, whatever the name.
    PivotCheckCase{"a sprite and an animation of one number", "1,\nwalk\n1,1,10,\n",
        "2,\nsprite 1, root\nanimation walk root\n", {}, 0},
    PivotCheckCase{"an unknown kind", animations.c_str(), "1,\nsprites 2, feet\n",
        {{"pivots.txt:2:1", "error", "the kind 'sprites' is neither sprite nor animation: the record is read as one of an animation and export passes it over"},
         {"pivots.txt:2:9", "error", "the name '2,' is a line of numbers"}}, 1},
    PivotCheckCase{"a point past the range", animations.c_str(), "1,\nsprite 2, point 0,-40000,\n",
        {{"pivots.txt:2:19", "error", "the point's y -40000 is outside -32768 to 32767, the range that --pivot takes"}}, 1},
    PivotCheckCase{"a point at the ends of the range", animations.c_str(), "1,\nsprite 2, point -32768,32767,\n", {}, 0},
    PivotCheckCase{"a point spelt as --pivot spells it", animations.c_str(), "1,\nsprite 2, 3,4\n",
        {{"pivots.txt:2:11", "error", "the name '3,4' is a line of numbers"},
         {"pivots.txt:2:11", "error", "the pivot '3,4' is none of root, feet, center and point X,Y"}}, 1},
    PivotCheckCase{"an animation name that is a number", animations.c_str(), "1,\nanimation 42 feet\n",
        {{"pivots.txt:2:11", "error", "the name '42' is a number"},
         {"pivots.txt:2:11", "warning", "animations.txt holds no animation named '42'"}}, 1},
    PivotCheckCase{"a count above the records", animations.c_str(), "2,\nsprite 1, feet\n",
        {{"pivots.txt:3:1", "error", "the count on line 1 says 2, but the file holds 1 record: the load makes 1 more from the values read last, each of kind '' for '' with the pivot ''"}}, 1},
    PivotCheckCase{"a count below the records", animations.c_str(), "1,\nsprite 1, feet\nsprite 2, root\n",
        {{"pivots.txt:3:1", "warning", "text after the last record is ignored: 'sprite'"}}, 0},
    PivotCheckCase{"a missing separator after the sprite id", animations.c_str(), "1,\nsprite 1 feet\n",
        {{"pivots.txt:2:10", "error", "missing ',' after the sprite id: the separator read takes 'f', the first character of the pivot, which then reads as 'eet'"},
         {"pivots.txt:2:11", "error", "the pivot 'eet' is none of root, feet, center and point X,Y"}}, 1}));
// clang-format on

TEST(PivotCheck, AnUnreadablePivotsFileIsAReadError) {
    FixtureFolder folder;
    folder.write("charparts.txt", test::fiveParts());
    folder.write("sprits.txt", sprites);
    // A directory named pivots.txt exists but cannot be read as a file. This makes status 2, a
    // read error, kept apart from the 1 of findings.
    std::filesystem::create_directory(folder.root() / "pivots.txt");
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");

    const test::ToolRun run = runTool({"check"}, folder.root());
    EXPECT_EQ(run.status, 2) << run.output;
    // Only the words and the file name are looked for, not the whole line, so the cause the tool
    // adds after them is left free.
    EXPECT_NE(run.output.find("cannot read"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("pivots.txt"), std::string::npos) << run.output;
}

} // namespace
} // namespace partsprite
