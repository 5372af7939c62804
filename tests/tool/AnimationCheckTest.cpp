// The check of animations.txt and of what the program's own animation does to sprite 1, run as
// users run it: the built tool in a folder of fixture files.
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

// The sample folder, named by the build through PARTSPRITE_SAMPLE_DATA; each test copies only its
// data.dat and writes the text files itself.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Five parts of 32x32 on the sample's sheet 3; sprite 1 of parts 1 and 2 with slot 1 where the
// program's swap puts it, and sprites 2 and 3.
const std::string parts = test::fiveParts();
// Sprite 1 holds two slots, part 1 at (0, 0) and part 2 at (8, -40), which is one of the two
// offsets the swap writes, so the sound cases draw no warning for slot 1; sprites 2 and 3 hold one
// slot each.
const std::string sprites = "3,\n1,0,32,32,2,1,0,0,2,8,-40,\n2,0,32,32,1,3,0,0,\n3,0,32,32,1,4,0,0,\n";
// Two animations: walk shows sprites 1, 2 and 3 for 10, 10 and 20 ticks, and idle shows sprite 1
// for 60 ticks. Each frame is a sprite id and then its duration, after the frame count.
const std::string animations = "2,\nwalk\n3,1,10,2,10,3,20,\nidle\n1,1,60,\n";

using Expected = test::ExpectedFinding;

// An animation of the second form with `frames` frames, each sprite 1 for one tick.
std::string longAnimation(std::size_t frames) {
    // The second form opens with its version line 'animations 2,' and then the record count. Each
    // record follows as a line of name and direction, then a line with the frame count and the
    // frames.
    std::string text = "animations 2,\n1,\nlong forward\n" + std::to_string(frames) + ",";
    for (std::size_t i = 0; i < frames; ++i) {
        text += "1,1,";
    }
    return text + "\n";
}
// Eleven frames are one more than the first form holds but within the second form's limit, so this
// case draws no finding.
const std::string elevenFrames = longAnimation(11);
const std::string fullFrames = longAnimation(256);
const std::string tooManyFrames = longAnimation(257);

// One run of check. It holds the fixture's sprite list and animations, the expected findings and
// the exit status, which the cases give as 0 when all findings are warnings and 1 when any is an
// error.
struct AnimationCheckCase {
    const char* name;
    std::string sprites;
    const char* animations; // null: the folder has no animations.txt
    std::vector<Expected> findings;
    int status;
};

// Lets gtest name a failing parameter by its case name rather than print the whole struct.
void PrintTo(const AnimationCheckCase& c, std::ostream* out) {
    *out << c.name;
}

class AnimationCheckCases : public ::testing::TestWithParam<AnimationCheckCase> {};

// Every case shares the five parts and the sample's data.dat, and only the sprite list and
// animations.txt vary, so each finding points into one of those two files.
TEST_P(AnimationCheckCases, ReportsAtThePlaceWhereItHappens) {
    const AnimationCheckCase& c = GetParam();
    FixtureFolder folder;
    folder.write("charparts.txt", parts);
    folder.write("sprits.txt", c.sprites);
    // A null text leaves the file out; that case expects status 0 and no findings, so a missing
    // animations.txt counts as no animations.
    if (c.animations != nullptr) {
        folder.write("animations.txt", c.animations);
    }
    // check reads the sheets from data.dat, so the sample's copy is put beside the written text
    // files.
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");

    // The tool runs with the fixture folder as its working directory, as a user runs it inside the
    // folder.
    const test::ToolRun run = runTool({"check"}, folder.root());
    // The output goes with a failure so that the findings behind an unexpected status show.
    EXPECT_EQ(run.status, c.status) << run.output;
    test::expectFindings(run, c.findings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, AnimationCheckCases, ::testing::Values(
    AnimationCheckCase{"sound animations", sprites, animations.c_str(), {}, 0},
    AnimationCheckCase{"no animations file", sprites, nullptr, {}, 0},
    AnimationCheckCase{"a count above the animations", sprites, "3,\nwalk\n1,1,10,\n",
        {{"animations.txt:4:1", "error", "the count on line 1 says 3, but the file holds 1 record: the load makes 2 more from the values read last, each named '' with 10 frames, each sprite 10 for 10 ticks"}}, 1},
    AnimationCheckCase{"a count below the animations", sprites, "1,\nwalk\n1,1,10,\nidle\n1,1,5,\n",
        {{"animations.txt:4:1", "warning", "text after the last record is ignored: 'idle'"}}, 0},
    AnimationCheckCase{"a frame count above 10", sprites,
        "1,\nlong\n11,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,2,2,\n",
        {{"animations.txt:3:1", "error", "an animation holds at most 10 frames, but the frame count is 11: the load reads all 11 frames and keeps the first 10"}}, 1},
    // Ten is as many as an animation holds, not one too many.
    AnimationCheckCase{"a frame count of exactly 10", sprites,
        "1,\nlong\n10,1,1,2,1,3,1,1,1,2,1,3,1,1,1,2,1,3,1,1,1,\n", {}, 0},
    AnimationCheckCase{"a negative frame count", sprites, "1,\nodd\n-1,\n",
        {{"animations.txt:3:1", "error", "the frame count -1 is negative: the animation has no frames"}}, 1},
    AnimationCheckCase{"a name that is a number", sprites, "1,\n42\n1,1,10,\n",
        {{"animations.txt:2:1", "error", "the name '42' is a number"}}, 1},
    // Export carries the names into JSON, which holds UTF-8 only; other text may be any bytes.
    AnimationCheckCase{"a name with a byte that is never UTF-8", sprites, "1,\nwal\xFFk\n1,1,10,\n",
        {{"animations.txt:2:1", "error", "the animation name 'wal\\xffk' is not UTF-8: export writes the names into the atlas's JSON"}}, 1},
    AnimationCheckCase{"a name of a slash written long", sprites, "1,\nrun\xC0\xAF\n1,1,10,\n",
        {{"animations.txt:2:1", "error", "the animation name 'run\\xc0\\xaf' is not UTF-8"}}, 1},
    AnimationCheckCase{"a name in UTF-8 beyond ASCII", sprites, "1,\nh\xC3\xBCpfen\n1,1,10,\n", {}, 0},
    AnimationCheckCase{"two animations of one name", sprites, "3,\nwalk\n1,1,1,\nwalk\n1,3,3,\nidle\n1,2,2,\n",
        {{"animations.txt:2:1", "warning", "the animation name walk is given again by record 2, which every look-up by name finds instead"}}, 0},
    AnimationCheckCase{"an animation named as the program's swap", sprites, "1,\nswap\n1,1,10,\n",
        {{"animations.txt:2:1", "error", "the name swap is the one export gives the program's part swap of sprite 1"}}, 1},
    AnimationCheckCase{"a frame naming a sprite the list does not hold", sprites, "1,\nwalk\n2,1,10,9,10,\n",
        {{"animations.txt:3:8", "error", "frame 2 shows sprite 9, which the sprite list does not hold"}}, 1},
    AnimationCheckCase{"a duration of 0", sprites, "1,\nwalk\n2,1,10,2,0,\n",
        {{"animations.txt:3:10", "warning", "frame 2 has a duration of 0 ticks: it is played for one tick"}}, 0},
    AnimationCheckCase{"a duration above 16 bits", sprites, "1,\nwalk\n1,1,70000,\n",
        {{"animations.txt:3:5", "warning", "the duration of frame 1 70000 is kept as 4464"}}, 0},
    // The swap writes (8, -40) and (0, -40) into slot 1; an offset of its own shows only at first.
    AnimationCheckCase{"slot 1 of sprite 1 at an offset the swap replaces",
        "1,\n1,0,32,32,2,1,0,0,2,0,-50,\n", nullptr,
        {{"sprits.txt:2:1", "warning", "slot 1 of sprite 1 at offset (0, -50) shows only until the first swap: the program then puts slot 1 at (8, -40) and (0, -40)"}}, 0},
    AnimationCheckCase{"slot 1 of sprite 1 at the swap's height but its own x",
        "1,\n1,0,32,32,2,1,0,0,2,4,-40,\n", nullptr,
        {{"sprits.txt:2:1", "warning", "slot 1 of sprite 1 at offset (4, -40) shows only until the first swap"}}, 0},
    AnimationCheckCase{"slot 1 of sprite 1 at the swap's other offset", "1,\n1,0,32,32,2,1,0,0,2,0,-40,\n", nullptr, {}, 0},
    AnimationCheckCase{"a slot of sprite 1 reaching past the right edge",
        "1,\n1,0,32,32,3,1,0,0,2,8,-40,3,500,0,\n", nullptr,
        {{"sprits.txt:2:1", "warning", "slot 2 of sprite 1 (part 3, 64x64 on the screen) lies at (608, 60), partly outside the 640x480 screen where the program shows sprite 1 at start: what lies past the edge is cut off"}}, 0},
    AnimationCheckCase{"a slot of sprite 1 below the screen",
        "1,\n1,0,32,32,3,1,0,0,2,8,-40,3,0,400,\n", nullptr,
        {{"sprits.txt:2:1", "warning", "slot 2 of sprite 1 (part 3, 64x64 on the screen) lies at (108, 460), partly outside"}}, 0},
    AnimationCheckCase{"a slot of sprite 1 above the screen is not drawn at all",
        "1,\n1,0,32,32,3,1,0,0,2,8,-40,3,0,-80,\n", nullptr,
        {{"sprits.txt:2:1", "warning", "slot 2 of sprite 1 (part 3, 64x64 on the screen) lies at (108, -20), wholly outside the 640x480 screen where the program shows sprite 1 at start: positions are 16 bits without sign, so it is drawn at (108, 65516), out of sight (export and render --figure draw it in its place)"}}, 0},
    AnimationCheckCase{"a slot of sprite 1 past the right edge",
        "1,\n1,0,32,32,3,1,0,0,2,8,-40,3,600,0,\n", nullptr,
        {{"sprits.txt:2:1", "warning", "lies at (708, 60), wholly outside the 640x480 screen where the program shows sprite 1 at start: it is not drawn"}}, 0},
    // The second form: directions, and up to 256 frames.
    AnimationCheckCase{"sound animations of the second form", sprites,
        "animations 2,\n2,\nwalk reverse\n3,1,10,2,10,3,20,\nidle ping-pong\n1,1,60,\n", {}, 0},
    AnimationCheckCase{"eleven frames in the second form", sprites, elevenFrames.c_str(), {}, 0},
    AnimationCheckCase{"256 frames in the second form", sprites, fullFrames.c_str(), {}, 0},
    AnimationCheckCase{"257 frames in the second form", sprites, tooManyFrames.c_str(),
        {{"animations.txt:4:1", "error", "an animation holds at most 256 frames, but the frame count is 257: the load reads all 257 frames and keeps the first 256"}}, 1},
    AnimationCheckCase{"a direction no player knows", sprites, "animations 2,\n1,\nwalk sideways\n1,1,10,\n",
        {{"animations.txt:3:6", "error", "the direction 'sideways' is none that partsprite plays (forward, reverse, ping-pong): the animation plays forward"}}, 1},
    AnimationCheckCase{"a version of the second form from a newer partsprite", sprites,
        " animations 3,\n1,\nwalk sideways\n1,1,10,\n",
        {{"animations.txt:1:2", "error", "the file is in version 3 of the animations' second form, written by a newer partsprite: this one reads version 2 only and makes no animations of it"}}, 1},
    AnimationCheckCase{"a version that is no number", sprites, "animations two,\n1,\nwalk forward\n1,1,10,\n",
        {{"animations.txt:1:12", "error", "expected a number for the version, found 'two,': the file's form cannot be told, so the load makes no records"}}, 1},
    AnimationCheckCase{"a record of the second form without its direction", sprites,
        "animations 2,\n2,\nwalk\n1,1,10,\nidle forward\n1,2,20,\n",
        {{"animations.txt:4:1", "error", "the direction '1,1,10,' is a line of numbers: the record has no direction, so its numbers are read as its direction and the rest of the file one field off"},
         {"animations.txt:5:1", "error", "expected a number for the frame count, found 'idle'"},
         {"animations.txt:5:1", "error", "the count on line 2 says 2, but the file holds 1 record: the load makes 1 more from the values read last"}}, 1},
    // A direction in the first form, which has none, stands where the frame count is due.
    AnimationCheckCase{"a direction in the first form", sprites, "1,\nwalk reverse\n1,1,10,\n",
        {{"animations.txt:2:6", "error", "expected a number for the frame count, found 'reverse'"}}, 1}));
// clang-format on

// The slots of sprite 1 are weighed with the parts the program's lookups find: of two records of
// one id the later one, whichever of the two is the larger.
TEST(AnimationCheck, SpriteOnesSlotsAreWeighedWithTheLaterRecordOfAPartId) {
    // Drops the first three characters, the count line of the five parts, so that a count of 6 can
    // head them together with the extra record.
    const std::string body = test::fiveParts().substr(3);
    // A sixth record that gives part id 3 again, at 48x48 instead of the five parts' 32x32.
    const std::string big = "big\n3,3,0,0,48,48,\n";
    struct Case {
        const char* name;
        std::string parts;
        std::vector<Expected> findings;
    };
    // Whichever record comes first, the warning about the repeated id names the later one; the
    // slot warning follows only when that later record is the large one.
    const Case cases[] = {
        {"the larger record first",
         "6,\n" + big + body,
         {{"charparts.txt:3:1", "warning", "part id 3 is given again by record 4"}}},
        {"the larger record last",
         "6,\n" + body + big,
         {{"charparts.txt:7:1", "warning", "part id 3 is given again by record 6"},
          {"sprits.txt:2:1", "warning",
           "slot 2 of sprite 1 (part 3, 96x96 on the screen) lies at (576, 60), partly outside"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        folder.write("charparts.txt", c.parts);
        // Slot 2 ends at the screen's right edge when 32 wide, past it when 48.
        folder.write("sprits.txt", "1,\n1,0,32,32,3,1,0,0,2,8,-40,3,468,0,\n");
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        // Slot 2 is drawn at 108 + 468 = 576 across. At double size, 32 wide reaches 576 + 64 =
        // 640, exactly the edge, and 48 wide reaches 576 + 96 = 672, so only the case with the
        // large record last warns.
        const test::ToolRun run = runTool({"check"}, folder.root());
        // Both cases yield warnings only, so each run ends with status 0.
        EXPECT_EQ(run.status, 0) << run.output;
        test::expectFindings(run, c.findings);
    }
}

TEST(AnimationCheck, AnUnreadableAnimationsFileIsAReadError) {
    FixtureFolder folder;
    folder.write("charparts.txt", parts);
    folder.write("sprits.txt", sprites);
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
    // A directory in place of animations.txt exists but cannot be read as a file.
    std::filesystem::create_directory(folder.root() / "animations.txt");
    const test::ToolRun run = runTool({"check"}, folder.root());
    // Status 2 marks a file that could not be read, apart from the 1 that error findings give.
    EXPECT_EQ(run.status, 2) << run.output;
    // Asserted first, so that lines[0] is read only when the run wrote exactly one line.
    ASSERT_EQ(run.lines.size(), 1u) << run.output;
    EXPECT_NE(run.lines[0].find("cannot read animations.txt"), std::string::npos) << run.lines[0];
}

} // namespace
} // namespace partsprite
