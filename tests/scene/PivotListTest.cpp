// The pivot list: damaged texts against the loader's rules (numbers past the first failed read take
// the number last read, later words are empty, the count alone decides how many records are made),
// a save of what was loaded giving the same bytes, and which record a look-up takes.

#include "scene/PivotList.h"

#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

std::vector<PivotRecord> loaded(const std::string& text) {
    PivotList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    std::vector<PivotRecord> records;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        records.push_back(list.at(static_cast<std::size_t>(i)));
    }
    return records;
}

// A record as the loader makes it, field by field.
PivotRecord record(std::string kind, std::int32_t id, std::string animation, std::string mode,
                   std::int32_t x = 0, std::int32_t y = 0) {
    return PivotRecord{std::move(kind), id, std::move(animation), std::move(mode), x, y};
}

struct DamagedCase {
    const char* what;
    std::string text;
    std::vector<PivotRecord> expected;
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.what;
}

class DamagedPivots : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPivots, LoadFollowsTheReadersRules) {
    const DamagedCase& c = GetParam();
    EXPECT_EQ(loaded(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PivotList, DamagedPivots,
    ::testing::Values(
        DamagedCase{
            "sound records of every mode",
            "4,\nsprite 5, feet\nsprite -7, point 12,-40,\nanimation walk center\nanimation idle root\n",
            {record("sprite", 5, "", "feet"), record("sprite", -7, "", "point", 12, -40),
             record("animation", 0, "walk", "center"), record("animation", 0, "idle", "root")}},
        DamagedCase{"an empty text makes none", "", {}}, DamagedCase{"a count of 0 makes none", "0,\n", {}},
        DamagedCase{"a negative count makes none", "-2,\nsprite 5, feet\n", {}},
        // The second record's reads all fail: every word is empty, so it reads as a name, and
        // an empty mode announces no point.
        DamagedCase{"a count above the records pads with empty words",
                    "2,\nsprite 5, point 3,4,\n",
                    {record("sprite", 5, "", "point", 3, 4), record("", 0, "", "")}},
        DamagedCase{"a count below the records leaves the rest unread",
                    "1,\nsprite 5, feet\nsprite 6, root\n",
                    {record("sprite", 5, "", "feet")}},
        // Only "sprite" is followed by a number; any other kind reads a name in its place.
        DamagedCase{"an unknown kind reads a name",
                    "2,\nsprites 5, feet\nsprite 6, root\n",
                    {record("sprites", 0, "5,", "feet"), record("sprite", 6, "", "root")}},
        DamagedCase{"an unknown mode announces no point",
                    "2,\nsprite 3, top 4,5,\nsprite 6, root\n",
                    {record("sprite", 3, "", "top"), record("4,5,", 0, "sprite", "6,")}},
        // The x fails to read and keeps the sprite id; the y keeps it too, and every later word
        // is empty.
        DamagedCase{"a word where the x is due",
                    "2,\nsprite 3, point a,4,\nanimation idle root\n",
                    {record("sprite", 3, "", "point", 3, 3), record("", 0, "", "")}},
        DamagedCase{"a sprite id too large for a signed number keeps the held value",
                    "2,\nsprite 9, point 1,2,\nsprite 2147483648, feet\n",
                    {record("sprite", 9, "", "point", 1, 2), record("sprite", 2, "", "")}},
        // The separator read takes the mode's first letter.
        DamagedCase{
            "a blank instead of a separator", "1,\nsprite 5 feet\n", {record("sprite", 5, "", "eet")}},
        DamagedCase{"any character serves as the separator",
                    "1,\nsprite 5;feet\n",
                    {record("sprite", 5, "", "feet")}},
        DamagedCase{"all on one line",
                    "2, sprite 5, feet animation walk point -1,+2,",
                    {record("sprite", 5, "", "feet"), record("animation", 0, "walk", "point", -1, 2)}},
        DamagedCase{"carriage returns read as line feeds",
                    "1,\r\nanimation walk center\r\n",
                    {record("animation", 0, "walk", "center")}},
        DamagedCase{"the last number without a separator still counts",
                    "1,\nsprite 5, point 1,2",
                    {record("sprite", 5, "", "point", 1, 2)}}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
        }
        return name;
    });

TEST(PivotList, SaveOfALoadGivesTheSameBytes) {
    const std::string texts[] = {
        "0,\n",
        "5,\nsprite 5, feet\nsprite -2147483648, point -32768,32767,\nanimation walk center\nanimation 5, "
        "root\n"
        "sprite 1, point 0,0,\n",
        // What the look-ups pass over is written back as it was read.
        "3,\nsprites walk feet\nsprite 3, top\nsprite 4, point 40000,-1,\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        test::FixtureFolder folder;
        const std::string path = folder.path("pivots.txt");
        std::ofstream(path, std::ios::binary) << text;
        PivotList list;
        list.load(path.c_str());
        const std::string copy = folder.path("copy.txt");
        ASSERT_TRUE(list.save(copy.c_str()));
        std::ifstream in(copy, std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        EXPECT_EQ(saved.str(), text);
    }
}

TEST(PivotList, SaveWritesTheCanonicalLayout) {
    PivotList list;
    RecordReader reader = RecordReader::fromText("2, sprite +05 ,feet\n\nanimation\twalk point 007 ,-3;");
    list.load(reader);
    RecordWriter writer("unused");
    list.write(writer);
    EXPECT_EQ(writer.getText(), "2,\nsprite 5, feet\nanimation walk point 7,-3,\n");
}

TEST(PivotList, MissingFileHoldsNoRecords) {
    test::FixtureFolder folder;
    PivotList list;
    list.load(folder.path("pivots.txt").c_str());
    EXPECT_TRUE(list.isEmpty());
}

TEST(PivotList, ALookUpTakesTheLastUsableRecordOfItsKind) {
    PivotList list;
    RecordReader reader = RecordReader::fromText("8,\n"
                                                 "sprite 5, root\n"
                                                 "sprite 5, point 3,4,\n"
                                                 "sprite 5, top\n"            // no such mode
                                                 "sprite 6, point 0,32768,\n" // past the range
                                                 "animation walk root\n"
                                                 "animation 5, center\n" // a name, not sprite 5
                                                 "sprites walk feet\n"   // no such kind
                                                 "animation walk point -1,-2,\n");
    list.load(reader);
    ASSERT_EQ(list.count(), 8);
    EXPECT_EQ(list.spritePivot(5), (Pivot{Pivot::Mode::point, 3, 4}));
    EXPECT_EQ(list.spritePivot(6), std::nullopt);
    EXPECT_EQ(list.spritePivot(7), std::nullopt);
    EXPECT_EQ(list.animationPivot("walk"), (Pivot{Pivot::Mode::point, -1, -2}));
    EXPECT_EQ(list.animationPivot("5,"), Pivot{Pivot::Mode::center});
    EXPECT_EQ(list.animationPivot("idle"), std::nullopt);

    // The maps of every pivot agree with the look-ups one by one.
    const auto sprites = list.spritePivots();
    EXPECT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites.at(5), *list.spritePivot(5));
    const auto animations = list.animationPivots();
    EXPECT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations.at("walk"), *list.animationPivot("walk"));
    EXPECT_EQ(animations.at("5,"), Pivot{Pivot::Mode::center});
}

TEST(PivotList, ARecordMadeOfAPivotReadsBackAsThatPivot) {
    for (const Pivot& pivot : {Pivot{Pivot::Mode::root}, Pivot{Pivot::Mode::feet}, Pivot{Pivot::Mode::center},
                               Pivot{Pivot::Mode::point, -32768, 32767}}) {
        SCOPED_TRACE(pivot.text());
        PivotList list;
        list.append(PivotRecord::ofSprite(12, pivot));
        list.append(PivotRecord::ofAnimation("walk", pivot));
        RecordWriter writer("unused");
        list.write(writer);
        PivotList again;
        RecordReader reader = RecordReader::fromText(writer.getText());
        again.load(reader);
        EXPECT_EQ(again.spritePivot(12), pivot);
        EXPECT_EQ(again.animationPivot("walk"), pivot);
    }
}

} // namespace
} // namespace partsprite
