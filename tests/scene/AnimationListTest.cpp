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

// An animation as the test expects it: name and (sprite id, duration) per frame.
struct Expected {
    std::string name;
    std::vector<std::pair<std::int32_t, std::uint16_t>> frames;
    bool operator==(const Expected&) const = default;
};

void PrintTo(const Expected& animation, std::ostream* out) {
    *out << "'" << animation.name << "':";
    for (const auto& [id, ticks] : animation.frames) {
        *out << " " << id << "/" << ticks;
    }
}

std::vector<Expected> contentOf(const AnimationList& list) {
    std::vector<Expected> result;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const Animation& animation = list.at(static_cast<std::size_t>(i));
        Expected got{animation.name, {}};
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

class DamagedAnimations : public ::testing::TestWithParam<DamagedCase> {};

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
    [](const ::testing::TestParamInfo<DamagedCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
        }
        return name;
    });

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
