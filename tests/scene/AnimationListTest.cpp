// The animation list: damaged texts against the loader's rules (fields past the first failed read
// take the number last read, later names are empty, the count alone decides how many animations
// are made), and a save of what was loaded giving the same bytes.

#include "scene/AnimationList.h"

#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {
namespace {

// An animation as the test expects it: name, (sprite id, duration) per frame and the direction
// word, which the first form never holds.
struct Expected {
    std::string name;
    std::vector<std::pair<std::int32_t, std::uint16_t>> frames;
    std::string direction = "forward";
    bool operator==(const Expected&) const = default;
};

void PrintTo(const Expected& animation, std::ostream* out) {
    *out << "'" << animation.name << "' " << animation.direction << ":";
    for (const auto& [id, ticks] : animation.frames) {
        *out << " " << id << "/" << ticks;
    }
}

std::vector<Expected> contentOf(const AnimationList& list) {
    std::vector<Expected> result;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const Animation& animation = list.at(static_cast<std::size_t>(i));
        Expected got{animation.name, {}, animation.direction};
        for (const AnimationFrame& frame : animation.frames) {
            got.frames.emplace_back(frame.spriteId, frame.ticks);
        }
        result.push_back(got);
    }
    return result;
}

std::vector<Expected> loaded(const std::string& text) {
    AnimationList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    return contentOf(list);
}

struct DamagedCase {
    const char* what;
    std::string text;
    std::vector<Expected> expected;
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.what;
}

using Frames = std::vector<std::pair<std::int32_t, std::uint16_t>>;

// `count` frames of one sprite id and duration: what a record made from a held value holds.
Frames repeated(std::size_t count, std::int32_t id, std::uint16_t ticks) {
    return Frames(count, {id, ticks});
}

// `frames` with its first frame replaced by `first`.
Frames withFirst(std::pair<std::int32_t, std::uint16_t> first, Frames frames) {
    frames.at(0) = first;
    return frames;
}

class DamagedAnimations : public ::testing::TestWithParam<DamagedCase> {};

std::string caseName(const ::testing::TestParamInfo<DamagedCase>& param) {
    std::string name = param.param.what;
    for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    }
    return name;
}

// Frame i (from 0) of the long animations below: a sprite id and a duration that differ from
// the frame's neighbours', so that a frame dropped or read twice shows.
std::pair<std::int32_t, std::uint16_t> longFrame(std::size_t i) {
    return {static_cast<std::int32_t>(i + 1), static_cast<std::uint16_t>(i % 7 + 1)};
}

// The first `count` frames of a long animation, and the text of `written` of them after their
// frame count, as the writer lays it out.
Frames longFrames(std::size_t count) {
    Frames frames;
    for (std::size_t i = 0; i < count; ++i) {
        frames.push_back(longFrame(i));
    }
    return frames;
}

std::string longFramesText(std::size_t written) {
    std::string text = std::to_string(written) + ",";
    for (std::size_t i = 0; i < written; ++i) {
        const auto [id, ticks] = longFrame(i);
        text += std::to_string(id) + "," + std::to_string(ticks) + ",";
    }
    return text + "\n";
}

TEST_P(DamagedAnimations, LoadFollowsTheReadersRules) {
    const DamagedCase& c = GetParam();
    EXPECT_EQ(loaded(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    AnimationList, DamagedAnimations,
    ::testing::Values(
        DamagedCase{"two sound animations",
                    "2,\nwalk\n2,1,10,2,20,\nidle\n1,3,60,\n",
                    {{"walk", {{1, 10}, {2, 20}}}, {"idle", {{3, 60}}}}},
        DamagedCase{"an empty text makes none", "", {}}, DamagedCase{"a count of 0 makes none", "0,\n", {}},
        DamagedCase{"a negative count makes none", "-3,\nwalk\n1,1,1,\n", {}},
        DamagedCase{"an animation of no frames", "1,\nstill\n0,\n", {{"still", {}}}},
        // The second record's reads all fail: its name is empty and every number, the frame count
        // first, is the duration read last.
        DamagedCase{"a count above the records pads from the held value",
                    "2,\nwalk\n2,1,10,2,7,\n",
                    {{"walk", {{1, 10}, {2, 7}}}, {"", repeated(7, 7, 7)}}},
        DamagedCase{"a count below the records leaves the rest unread",
                    "1,\nwalk\n1,1,10,\nidle\n1,3,60,\n",
                    {{"walk", {{1, 10}}}}},
        DamagedCase{
            "frames past the tenth are read and not kept",
            "2,\nlong\n12,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9,10,10,11,11,12,12,\nnext\n1,4,4,\n",
            {{"long", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}}},
             {"next", {{4, 4}}}}},
        DamagedCase{"a negative frame count announces no frames",
                    "2,\nodd\n-1,\nnext\n1,4,6,\n",
                    {{"odd", {}}, {"next", {{4, 6}}}}},
        DamagedCase{"a duration keeps its low 16 bits", "1,\nslow\n1,2,70000,\n", {{"slow", {{2, 4464}}}}},
        DamagedCase{"a negative sprite id is kept", "1,\nodd\n1,-4,5,\n", {{"odd", {{-4, 5}}}}},
        // The separator read takes the duration's first digit.
        DamagedCase{"a blank instead of a separator", "1,\nwalk\n1,3 10,\n", {{"walk", {{3, 0}}}}},
        // The id fails to read and keeps the frame count; the duration keeps it too.
        DamagedCase{
            "a sprite id too large for a signed number", "1,\nwalk\n1,2147483648,5,\n", {{"walk", {{1, 1}}}}},
        DamagedCase{"a word where a duration is due",
                    "2,\nwalk\n2,4,ten,5,6,\nidle\n1,1,1,\n",
                    {{"walk", {{4, 4}, {4, 4}}}, {"", repeated(4, 4, 4)}}},
        DamagedCase{
            "a name holding a comma is one word", "1,\nleft,wave\n1,9,3,\n", {{"left,wave", {{9, 3}}}}},
        DamagedCase{
            "carriage returns read as line feeds", "1,\r\nwalk\r\n1,1,12,\r\n", {{"walk", {{1, 12}}}}},
        DamagedCase{
            "the last number without a separator still counts", "1,\nwalk\n1,1,12", {{"walk", {{1, 12}}}}},
        DamagedCase{"a name on the line of its numbers", "1, walk 1,2,3,", {{"walk", {{2, 3}}}}}),
    caseName);

// The second form: a marker and version first, a direction word after each name, up to 256
// frames kept; the failure rules as in the first.
INSTANTIATE_TEST_SUITE_P(
    SecondForm, DamagedAnimations,
    ::testing::Values(
        DamagedCase{
            "each direction and one no player knows",
            "animations 2,\n4,\nwalk forward\n1,1,10,\nback reverse\n2,1,1,2,2,\nbounce ping-pong\n0,\n"
            "odd sideways\n1,5,5,\n",
            {{"walk", {{1, 10}}, "forward"},
             {"back", {{1, 1}, {2, 2}}, "reverse"},
             {"bounce", {}, "ping-pong"},
             {"odd", {{5, 5}}, "sideways"}}},
        DamagedCase{"blanks and line breaks before the marker",
                    "\n \r\n\tanimations 2,\n1,\nwalk reverse\n1,1,1,\n",
                    {{"walk", {{1, 1}}, "reverse"}}},
        DamagedCase{"eleven frames are all kept",
                    "animations 2,\n1,\nlong forward\n" + longFramesText(11),
                    {{"long", longFrames(11), "forward"}}},
        DamagedCase{"256 frames are all kept",
                    "animations 2,\n1,\nlong reverse\n" + longFramesText(256),
                    {{"long", longFrames(256), "reverse"}}},
        DamagedCase{"frames past the 256th are read and not kept",
                    "animations 2,\n2,\nlong ping-pong\n" + longFramesText(257) + "next forward\n1,4,4,\n",
                    {{"long", longFrames(256), "ping-pong"}, {"next", {{4, 4}}, "forward"}}},
        // Frame 1 is read, then every read fails; the 255 frames kept after it take the duration
        // read last, and the loop ends there rather than running through two billion reads.
        DamagedCase{"a huge frame count at the end of the file",
                    "animations 2,\n1,\nhuge forward\n2000000000,3,1,",
                    {{"huge", withFirst({3, 1}, repeated(256, 1, 1)), "forward"}}},
        DamagedCase{"a version other than 2 makes none", "animations 3,\n1,\nwalk forward\n1,1,1,\n", {}},
        DamagedCase{
            "a version that is no number makes none", "animations two,\n1,\nwalk forward\n1,1,1,\n", {}},
        DamagedCase{"a marker alone makes none", "animations", {}},
        // The frame count of walk is read as its direction, and the line after it as its count.
        DamagedCase{"a missing direction shifts the record",
                    "animations 2,\n2,\nwalk\n1,1,10,\nidle forward\n1,2,20,\n",
                    {{"walk", {}, "1,1,10,"}, {"", {}, ""}}},
        DamagedCase{"a word where a duration is due empties the later words",
                    "animations 2,\n2,\nwalk reverse\n2,4,ten,5,6,\nidle forward\n1,1,1,\n",
                    {{"walk", {{4, 4}, {4, 4}}, "reverse"}, {"", repeated(4, 4, 4), ""}}},
        DamagedCase{"a negative frame count announces no frames",
                    "animations 2,\n2,\nodd reverse\n-1,\nnext ping-pong\n1,4,6,\n",
                    {{"odd", {}, "reverse"}, {"next", {{4, 6}}, "ping-pong"}}},
        // Not the marker: these read as the first form, whose count they are not.
        DamagedCase{
            "a marker joined to its version is no marker", "animations2,\n1,\nwalk forward\n1,1,1,\n", {}},
        DamagedCase{"a marker in capitals is no marker", "Animations 2,\n1,\nwalk forward\n1,1,1,\n", {}}),
    caseName);

TEST(AnimationList, SaveOfALoadGivesTheSameBytes) {
    const std::string texts[] = {
        "0,\n",
        "3,\nwalk\n3,1,10,2,10,3,65535,\nstill\n0,\nleft,wave\n10,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9,-1,0,"
        "\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        test::FixtureFolder folder;
        const std::string path = folder.path("animations.txt");
        std::ofstream(path, std::ios::binary) << text;
        AnimationList list;
        list.load(path.c_str());
        const std::string copy = folder.path("copy.txt");
        ASSERT_TRUE(list.save(copy.c_str()));
        std::ifstream in(copy, std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        EXPECT_EQ(saved.str(), text);
    }
}

TEST(AnimationList, SaveOfASecondFormLoadGivesTheSameBytes) {
    const std::string texts[] = {
        "animations 2,\n1,\nback reverse\n2,1,10,2,10,\n",
        "animations 2,\n3,\nwalk forward\n1,1,1,\nlong ping-pong\n" + longFramesText(256) +
            "odd sideways\n0,\n",
        "animations 2,\n1,\nlong forward\n" + longFramesText(11),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        test::FixtureFolder folder;
        const std::string path = folder.path("animations.txt");
        std::ofstream(path, std::ios::binary) << text;
        AnimationList list;
        list.load(path.c_str());
        const std::string copy = folder.path("copy.txt");
        ASSERT_TRUE(list.save(copy.c_str()));
        std::ifstream in(copy, std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        EXPECT_EQ(saved.str(), text);
    }
}

// The first form whenever it holds the whole list, the second as soon as one animation needs it.
TEST(AnimationList, WriterChoosesTheFormTheListNeeds) {
    struct Case {
        const char* what;
        std::string direction;
        std::size_t frames;
        std::string expected;
    };
    const Case cases[] = {
        {"forward with ten frames", "forward", 10, "2,\nstill\n0,\nlast\n" + longFramesText(10)},
        {"forward with no frames", "forward", 0, "2,\nstill\n0,\nlast\n0,\n"},
        {"reverse", "reverse", 1, "animations 2,\n2,\nstill forward\n0,\nlast reverse\n" + longFramesText(1)},
        {"ping-pong", "ping-pong", 2,
         "animations 2,\n2,\nstill forward\n0,\nlast ping-pong\n" + longFramesText(2)},
        {"eleven frames forward", "forward", 11,
         "animations 2,\n2,\nstill forward\n0,\nlast forward\n" + longFramesText(11)},
        {"a word no player knows", "sideways", 1,
         "animations 2,\n2,\nstill forward\n0,\nlast sideways\n" + longFramesText(1)},
        {"an empty direction", "", 1,
         "animations 2,\n2,\nstill forward\n0,\nlast forward\n" + longFramesText(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationList list;
        list.append(Animation{"still", "forward", {}});
        Animation last{"last", c.direction, {}};
        for (std::size_t i = 0; i < c.frames; ++i) {
            last.frames.push_back(AnimationFrame{longFrame(i).first, longFrame(i).second});
        }
        list.append(last);
        RecordWriter writer("unused");
        list.write(writer);
        EXPECT_EQ(writer.getText(), c.expected);
    }
    AnimationList none;
    RecordWriter writer("unused");
    none.write(writer);
    EXPECT_EQ(writer.getText(), "0,\n");
}

TEST(AnimationList, SaveWritesTheCanonicalLayout) {
    // Any white space reads in; what is kept is written the writer's way.
    AnimationList list;
    RecordReader reader = RecordReader::fromText("1, walk 2 ,1, 10 ,2,20,");
    list.load(reader);
    RecordWriter writer("unused");
    list.write(writer);
    EXPECT_EQ(writer.getText(), "1,\nwalk\n2,1,10,2,20,\n");
}

TEST(AnimationList, MissingFileHoldsNoAnimations) {
    test::FixtureFolder folder;
    AnimationList list;
    list.load(folder.path("animations.txt").c_str());
    EXPECT_TRUE(list.isEmpty());
}

TEST(AnimationList, FindGivesTheLaterOfTwoNames) {
    AnimationList list;
    RecordReader reader = RecordReader::fromText("3,\nwalk\n1,1,1,\nidle\n1,2,2,\nwalk\n1,3,3,\n");
    list.load(reader);
    ASSERT_NE(list.find("walk"), nullptr);
    EXPECT_EQ(list.find("walk")->frames.at(0).spriteId, 3);
    EXPECT_EQ(list.find("idle")->frames.at(0).spriteId, 2);
    EXPECT_EQ(list.find("run"), nullptr);
}

} // namespace
} // namespace partsprite
