// The variant list: damaged texts against the loader's rules (numbers past the first failed read take
// the number last read, later words are empty, the count alone decides how many variants are made,
// a list within a variant stops at its first failed read), a save of what was loaded giving the same
// bytes, and the names joined with '+'.

#include "scene/VariantList.h"

#include "data/ObservedReader.h"
#include "data/ReadObserver.h"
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

std::vector<Variant> loaded(const std::string& text) {
    VariantList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    std::vector<Variant> variants;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        variants.push_back(list.at(static_cast<std::size_t>(i)));
    }
    return variants;
}

Variant variant(std::string name, std::int32_t mirror, std::vector<Variant::Substitution> skin,
                std::vector<Variant::ColourPair> colours = {}, std::vector<std::int32_t> parts = {}) {
    return Variant{std::move(name), mirror, std::move(skin), std::move(colours), std::move(parts)};
}

struct DamagedCase {
    const char* what;
    std::string text;
    std::vector<Variant> expected;
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.what;
}

class DamagedVariants : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedVariants, LoadFollowsTheReadersRules) {
    const DamagedCase& c = GetParam();
    EXPECT_EQ(loaded(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    VariantList, DamagedVariants,
    ::testing::Values(
        DamagedCase{
            "sound variants of every part",
            "3,\nred\n0,0,\n3,\n#a03020 #2040c0\n#802818 #183090\n#601010 #102060\n2,4,-5,\n"
            "hat\n0,2,6,40,7,41,\n0,\n0,\nleft\n1,0,\n0,\n0,\n",
            {variant("red", 0, {}, {{"#a03020", "#2040c0"}, {"#802818", "#183090"}, {"#601010", "#102060"}},
                     {4, -5}),
             variant("hat", 0, {{6, 40}, {7, 41}}), variant("left", 1, {})}},
        DamagedCase{"an empty text makes none", "", {}},
        DamagedCase{"a negative count makes none", "-1,\nred\n0,0,\n0,\n0,\n", {}},
        // Every read of the second variant fails: its name is empty and its mirror flag holds the
        // number read last, the first variant's last count.
        DamagedCase{"a count above the variants pads with held values",
                    "2,\nleft\n1,0,\n0,\n0,\n",
                    {variant("left", 1, {}), variant("", 0, {})}},
        DamagedCase{"a count below the variants leaves the rest unread",
                    "1,\nleft\n1,0,\n0,\n0,\nright\n0,0,\n0,\n0,\n",
                    {variant("left", 1, {})}},
        DamagedCase{"negative counts within a variant announce nothing",
                    "1,\nodd\n0,-3,\n-1,\n-2,\n",
                    {variant("odd", 0, {})}},
        // The substitution count asks for three; the third pair's first number fails, the list
        // stops and so does every later list, while the held 7 fills the numbers after it.
        DamagedCase{"a substitution count above the pairs stops at the first failed read",
                    "2,\nhat\n0,3,6,40,7,41,\nnext\n0,0,\n0,\n0,\n",
                    {variant("hat", 0, {{6, 40}, {7, 41}}), variant("", 41, {})}},
        // The second pair's first word is the part count and its text; the second word finds the
        // end, so the pair is not kept and the part count keeps the colour count.
        DamagedCase{"a colour count above the pairs stops at the end",
                    "1,\nred\n0,0,\n2,\n#a03020 #2040c0\n1,3,\n",
                    {variant("red", 0, {}, {{"#a03020", "#2040c0"}})}},
        DamagedCase{"a colour word is kept as written, whatever it is",
                    "1,\nodd\n0,0,\n2,\nred #FFAA00\n#12345 #1234567\n0,\n",
                    {variant("odd", 0, {}, {{"red", "#FFAA00"}, {"#12345", "#1234567"}})}},
        // The count is read into a variable of its own, so the flag holds the 0 it started with.
        DamagedCase{
            "a word where the mirror flag is due", "1,\nleft\nyes,0,\n0,\n0,\n", {variant("left", 0, {})}},
        DamagedCase{"a part id too large for a signed number ends the parts",
                    "1,\nred\n0,0,\n1,\n#000001 #000002\n2,5,2147483648,\n",
                    {variant("red", 0, {}, {{"#000001", "#000002"}}, {5})}},
        DamagedCase{"any character serves as the separator",
                    "1;\nhat\n0;1;6;40;\n0;\n1;6;\n",
                    {variant("hat", 0, {{6, 40}}, {}, {6})}},
        DamagedCase{"all on one line",
                    "2, hat 0,1,6,40, 0, 0, red 1,0, 1, #000001 #000002 1,6,",
                    {variant("hat", 0, {{6, 40}}), variant("red", 1, {}, {{"#000001", "#000002"}}, {6})}},
        DamagedCase{"the last number without a separator still counts",
                    "1,\nhat\n0,0,\n0,\n1,6",
                    {variant("hat", 0, {}, {}, {6})}}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
        }
        return name;
    });

// Counts the reads, and ends a load that goes on long past its text.
class CountedReads : public ReadObserver {
public:
    void tokenRead(const TokenRead&) override {
        if (++reads > 1000) {
            throw Stopped{};
        }
    }
    int reads = 0;
};

TEST(VariantList, ADamagedCountWithinAVariantCostsNoMoreReadsThanTheText) {
    // Each count asks for two thousand million entries of a text that holds one; read on, each
    // would be as many failed reads, each told to the check's observer.
    for (const char* text : {"1,\nred\n0,2147483647,6,40,\n", "1,\nred\n0,0,\n2147483647,\n#000001 #000002\n",
                             "1,\nred\n0,0,\n0,\n2147483647,6,"}) {
        SCOPED_TRACE(text);
        VariantList list;
        RecordReader reader = RecordReader::fromText(text);
        CountedReads reads;
        ObservedReader observed(reader, reads);
        ASSERT_NO_THROW(list.load(observed));
        EXPECT_LT(reads.reads, 20);
        EXPECT_EQ(list.count(), 1);
    }
}

TEST(VariantList, SaveOfALoadGivesTheSameBytes) {
    const std::string texts[] = {
        "0,\n",
        "3,\nred\n0,0,\n3,\n#a03020 #2040c0\n#802818 #183090\n#601010 #102060\n2,4,-5,\n"
        "hat\n0,2,6,40,-2147483648,2147483647,\n0,\n0,\nleft\n1,0,\n0,\n0,\n",
        // What drawing passes over is written back as it was read.
        "2,\nred+blue\n7,1,6,6,\n1,\nred #FFAA00\n1,999,\nred\n0,0,\n0,\n0,\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        test::FixtureFolder folder;
        const std::string path = folder.path("variants.txt");
        std::ofstream(path, std::ios::binary) << text;
        VariantList list;
        list.load(path.c_str());
        const std::string copy = folder.path("copy.txt");
        ASSERT_TRUE(list.save(copy.c_str()));
        std::ifstream in(copy, std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        EXPECT_EQ(saved.str(), text);
    }
}

TEST(VariantList, SaveWritesTheCanonicalLayout) {
    VariantList list;
    RecordReader reader =
        RecordReader::fromText("1, red +0 ,1;6 ,40,2,#000001\t#000002 #000003 #000004 1,06,");
    list.load(reader);
    RecordWriter writer("unused");
    list.write(writer);
    EXPECT_EQ(writer.getText(), "1,\nred\n0,1,6,40,\n2,\n#000001 #000002\n#000003 #000004\n1,6,\n");
}

TEST(VariantList, MissingFileHoldsNoVariants) {
    test::FixtureFolder folder;
    VariantList list;
    list.load(folder.path("variants.txt").c_str());
    EXPECT_TRUE(list.isEmpty());
}

TEST(VariantList, JoiningRefusesNamesTheListDoesNotHold) {
    VariantList list;
    RecordReader reader = RecordReader::fromText(
        "4,\nhat\n0,0,\n0,\n0,\nred\n0,0,\n0,\n0,\nleft\n1,0,\n0,\n0,\nhat\n0,0,\n0,\n0,\n");
    list.load(reader);
    struct Case {
        const char* names;
        const char* joined; // null: refused
        const char* error;
    };
    const Case cases[] = {
        {"hat", "hat", ""},
        {"hat+red+left", "hat+red+left", ""},
        {"left+left", "left+left", ""},
        {"blue", nullptr, "no variant is named 'blue': the variants are hat, red and left"},
        {"hat+Red", nullptr, "no variant is named 'Red': the variants are hat, red and left"},
        {"hat+", nullptr, "'hat+' names an empty variant: the variants are hat, red and left"},
        {"+hat", nullptr, "'+hat' names an empty variant: the variants are hat, red and left"},
        {"", nullptr, "'' names an empty variant: the variants are hat, red and left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        const VariantList::Joined joined = list.join(c.names);
        if (c.joined == nullptr) {
            EXPECT_FALSE(joined.variant.has_value());
        } else {
            ASSERT_TRUE(joined.variant.has_value());
            EXPECT_EQ(joined.variant->name(), c.joined);
        }
        EXPECT_EQ(joined.error, c.error);
    }
    EXPECT_EQ(VariantList().join("hat").error, "no variant is named 'hat': there are no variants");
}

} // namespace
} // namespace partsprite
