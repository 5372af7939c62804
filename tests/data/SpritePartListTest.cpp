/*
 * Checks SpritePartList, whose file holds a count line and then, per part, a name token and six
 * comma-ended numbers: id, sheet index, column, row, width and height. catalogued() builds the
 * expected parts, and a ScreenWatch records drawing and pauses. The tests pin round trips,
 * tolerated layouts, field widths, records made from a held number after a failed read, and
 * lookups counted from the newest record. The typed suite at the end runs the loading rules shared
 * with SpriteList over both lists, through one traits struct per file.
 */
#include "data/SpritePartList.h"

#include "data/SpriteList.h"
#include "support/FixtureFolder.h"
#include "support/ScreenWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::ScreenWatch;

// Two parts in the layout a save writes, used both as input and as the expected output.
const char* const twoParts = "2,\nhead\n1,3,0,0,32,32,\ntorso\n2,3,1,0,32,48,\n";

SpritePart catalogued(const char* name, std::int32_t id, std::uint16_t sheet, std::uint16_t column,
                      std::uint16_t row, std::uint16_t width, std::uint16_t height) {
    SpritePart part;
    part.setName(name);
    part.setId(id);
    part.setSheetIndex(sheet);
    part.setColumn(column);
    part.setRow(row);
    part.setWidth(width);
    part.setHeight(height);
    return part;
}

TEST(SpritePartList, LoadsTheExampleAndSavesItInFileOrder) {
    FixtureFolder folder;
    ScreenWatch watch;
    SpritePartList catalogue;
    catalogue.load(folder.write("charparts.txt", twoParts).c_str());

    ASSERT_EQ(catalogue.count(), 2);
    EXPECT_EQ(catalogue.findPart(1), catalogued("head", 1, 3, 0, 0, 32, 32));
    // Width comes before height in the file and after it in the part.
    EXPECT_EQ(catalogue.findPart(2), catalogued("torso", 2, 3, 1, 0, 32, 48));
    EXPECT_EQ(catalogue.findPart(2).getHeight(), 48);

    watch.forget();
    // After forget(), saving neither pauses nor leaves anything drawn, and the text matches the
    // input exactly.
    ASSERT_TRUE(catalogue.save(folder.path("saved.txt").c_str()));
    EXPECT_EQ(folder.read("saved.txt"), twoParts);
    EXPECT_EQ(watch.pauses(), 0);
    EXPECT_TRUE(watch.showsNow({}));

    SpritePartList reloaded;
    reloaded.load(folder.path("saved.txt").c_str());
    ASSERT_EQ(reloaded.count(), 2);
    EXPECT_EQ(reloaded.findPart(1), catalogue.findPart(1));
    EXPECT_EQ(reloaded.findPart(2), catalogue.findPart(2));
    EXPECT_EQ(reloaded.indexOf(1), catalogue.indexOf(1));
}

TEST(SpritePartList, LineEndsAndBlanksBetweenTokensDoNotMatter) {
    // CR LF ends, blank lines, tabs and spaces before commas are all skipped; every layout saves
    // back as twoParts.
    const char* const layouts[] = {
        "2,\r\nhead\r\n1,3,0,0,32,32,\r\ntorso\r\n2,3,1,0,32,48,\r\n",
        "2, head 1,3,0,0,32,32, torso\t2,3,1,0,32,48,",
        "  2 ,\n\nhead\n1 ,3 ,0 ,0 ,32 ,32 ,\ntorso\n2 ,3 ,1 ,0 ,32 ,48 ,",
    };
    FixtureFolder folder;
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        ScreenWatch watch;
        SpritePartList catalogue;
        catalogue.load(folder.write("charparts.txt", layout).c_str());
        ASSERT_TRUE(catalogue.save(folder.path("saved.txt").c_str()));
        EXPECT_EQ(folder.read("saved.txt"), twoParts);
    }
}

TEST(SpritePartList, SixteenBitFieldsKeepTheLow16BitsAndTheIdStaysWhole) {
    FixtureFolder folder;
    ScreenWatch watch;
    SpritePartList catalogue;
    catalogue.load(folder.write("charparts.txt", "1,\nwide\n-5,65539,70000,-1,70000,65536,\n").c_str());

    // The id -5 stays whole and saves signed, unlike the sprite list's ids; 16-bit fields keep
    // their low bits: 65539 gives 3, 70000 gives 4464, -1 gives 65535 and 65536 gives 0.
    const SpritePart part = catalogue.findPart(-5);
    EXPECT_EQ(part, catalogued("wide", -5, 3, 4464, 65535, 4464, 0));
    ASSERT_TRUE(catalogue.save(folder.path("saved.txt").c_str()));
    EXPECT_EQ(folder.read("saved.txt"), "1,\nwide\n-5,3,4464,65535,4464,0,\n");
}

TEST(SpritePartList, RecordsPastAFailedReadTakeTheLastNumberRead) {
    struct Case {
        const char* name;
        const char* content;
        SpritePart first;
        SpritePart second;
    };
    // First case: the second record meets the end of the file and takes the last number, 32, in
    // every field. Second: the x stops the row read, so the rest of that record and all of the
    // next take 5. Third: the name stops at the blank and every number after it is 0.
    const Case cases[] = {
        {"file ends after a complete record", "2,\nhead\n1,3,0,0,32,32",
         catalogued("head", 1, 3, 0, 0, 32, 32), catalogued("", 32, 32, 32, 32, 32, 32)},
        {"letter in the middle of a record", "2,\nhead\n7,3,5,x,9,9,\ntorso\n2,3,1,0,32,48,\n",
         catalogued("head", 7, 3, 5, 5, 5, 5), catalogued("", 5, 5, 5, 5, 5, 5)},
        {"name with a blank", "2,\nleft arm\n4,3,0,0,32,32,\ntorso\n2,3,1,0,32,48,\n",
         catalogued("left", 0, 0, 0, 0, 0, 0), catalogued("", 0, 0, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        ScreenWatch watch;
        SpritePartList catalogue;
        catalogue.load(folder.write("charparts.txt", c.content).c_str());
        ASSERT_EQ(catalogue.count(), 2);
        // Both records count and pause, though the second came from no text.
        EXPECT_EQ(watch.pauses(), 2);
        // The newest node is the second record, whatever ids the two ended up with.
        EXPECT_EQ(catalogue.findPart(c.second.getId()), c.second);
        // When both ids match, the newest hides the first and takes index 0, so the first is
        // looked up only when they differ.
        EXPECT_EQ(catalogue.indexOf(c.first.getId()), c.first.getId() == c.second.getId() ? 0 : 1);
        if (c.first.getId() != c.second.getId()) {
            EXPECT_EQ(catalogue.findPart(c.first.getId()), c.first);
        }
    }
}

TEST(SpritePartList, LookupsFindTheLaterOfTwoRecordsAndCountFromTheNewest) {
    FixtureFolder folder;
    ScreenWatch watch;
    SpritePartList catalogue;
    catalogue.load(folder
                       .write("charparts.txt", "4,\nfirst\n7,3,0,0,32,32,\nb\n8,3,0,0,32,32,\n"
                                               "c\n9,3,0,0,32,32,\nlast\n7,3,0,0,32,32,\n")
                       .c_str());
    watch.forget();

    // Of the two id 7 records the later one, last, wins; counting from the newest, 9 is index 1
    // and 8 is index 2.
    EXPECT_EQ(catalogue.findPart(7).getName(), "last");
    EXPECT_EQ(catalogue.indexOf(7), 0);
    EXPECT_EQ(catalogue.indexOf(9), 1);
    EXPECT_EQ(catalogue.indexOf(8), 2);
    EXPECT_TRUE(catalogue.contains(8));
    EXPECT_FALSE(catalogue.contains(6));
    EXPECT_EQ(catalogue.indexOf(6), -1);
    // Many ids in one walk give what a lookup of each gives, an id asked twice and a miss included.
    const std::vector<std::int32_t> asked{8, 7, 6, 7, 9};
    // One Found per asked id, in asked order, with the repeated 7 and the miss 6 included.
    const std::vector<SpritePartList::Found> found = catalogue.findEach(asked);
    ASSERT_EQ(found.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE("id " + std::to_string(asked[i]));
        EXPECT_EQ(found[i].part, catalogue.find(asked[i]));
        EXPECT_EQ(found[i].index, catalogue.indexOf(asked[i]));
    }
    // Unlike SpriteList::findSprite, a catalogue hit leaves nothing drawn, and neither findEach
    // nor indexOf pauses on the miss.
    EXPECT_EQ(watch.pauses(), 0);
    EXPECT_TRUE(watch.showsNow({}));
}

TEST(SpritePartList, AMissShowsTheMessagePausesAndGivesADefaultPartEveryTime) {
    FixtureFolder folder;
    ScreenWatch watch;
    SpritePartList catalogue;
    catalogue.load(folder.write("charparts.txt", twoParts).c_str());
    watch.forget();

    for (int miss = 1; miss <= 2; ++miss) {
        SCOPED_TRACE(miss);
        // Each miss returns a default part and pauses 1000 ms showing only the not-found text,
        // with no lookup line; the catalogue keeps its two parts.
        EXPECT_EQ(catalogue.findPart(6), SpritePart());
        ASSERT_EQ(watch.pauses(), miss);
        EXPECT_EQ(watch.pausedMilliseconds(), 1000u * static_cast<unsigned>(miss));
        EXPECT_TRUE(watch.pauseShowed(miss - 1, {{" SpritePart not found", 120, 200}}));
    }
    EXPECT_EQ(catalogue.count(), 2);
    EXPECT_EQ(catalogue.findPart(2).getName(), "torso");
    EXPECT_EQ(watch.pauses(), 2);
}

// The catalogue and the sprite list load alike: a count, then as many records, each announced on
// the screen and paused for, and nothing at all for a file without records.
struct CatalogueFile {
    using List = SpritePartList;
    // Each traits struct gives the typed tests a file name, the status text with its position,
    // three records in that file's layout, and a negative count to try or nullptr.
    static constexpr const char* fileName = "charparts.txt";
    static constexpr ScreenWatch::Text loadingText{"loading spriteParts", 100, 400};
    static constexpr const char* threeRecords =
        "3,\na\n1,3,0,0,32,32,\nb\n2,3,1,0,32,32,\nc\n3,3,2,0,32,32,\n";
    // Read signed, so a negative count makes no record; the sprite list reads its count unsigned.
    static constexpr const char* negativeCount = "-3,\nhead\n1,3,0,0,32,32,\n";
};

struct SpriteListFile {
    using List = SpriteList;
    static constexpr const char* fileName = "sprits.txt";
    static constexpr ScreenWatch::Text loadingText{"loading sprites", 300, 400};
    static constexpr const char* threeRecords = "3,\n1,0,32,32,0,\n2,0,32,32,0,\n3,0,32,32,0,\n";
    static constexpr const char* negativeCount = nullptr;
};

template <typename File> class ListLoading : public ::testing::Test {};

using ListFiles = ::testing::Types<CatalogueFile, SpriteListFile>;
TYPED_TEST_SUITE(ListLoading, ListFiles);

// Each case must end with an empty list, no pause and nothing drawn.
TYPED_TEST(ListLoading, FilesWithoutRecordsGiveAnEmptyListQuietly) {
    struct Case {
        const char* name;
        const char* content; // null: no file at all
    };
    std::vector<Case> cases = {
        {"missing file", nullptr}, {"empty file", ""}, {"count 0", "0,\n"}, {"blanks only", " \r\n"}};
    if (TypeParam::negativeCount != nullptr) {
        cases.push_back({"negative count", TypeParam::negativeCount});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        if (c.content != nullptr) {
            folder.write(TypeParam::fileName, c.content);
        }
        ScreenWatch watch;
        typename TypeParam::List list;
        list.load(folder.path(TypeParam::fileName).c_str());
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(watch.pauses(), 0);
        EXPECT_TRUE(watch.showsNow({}));
    }
}

TYPED_TEST(ListLoading, DrawsTheStatusAndPausesBeforeEveryRecordAndLoadingAgainAddsNothing) {
    FixtureFolder folder;
    const std::string fileName = folder.write(TypeParam::fileName, TypeParam::threeRecords);
    ScreenWatch watch;
    typename TypeParam::List list;
    list.load(fileName.c_str());

    EXPECT_EQ(list.count(), 3);
    // One 1000 ms pause per record, each showing the loading text, and nothing is left drawn
    // afterwards.
    ASSERT_EQ(watch.pauses(), 3);
    EXPECT_EQ(watch.pausedMilliseconds(), 3000u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(watch.pauseShowed(i, {TypeParam::loadingText})) << "pause " << i;
    }
    EXPECT_TRUE(watch.showsNow({}));

    watch.forget();
    // Loading the same file into the filled list shows no status and makes no pause, and the count
    // stays 3.
    list.load(fileName.c_str());
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(watch.pauses(), 0);
    EXPECT_TRUE(watch.showsNow({}));
}

TYPED_TEST(ListLoading, WithTheRealPauseThreeRecordsTakeThreeSeconds) {
    FixtureFolder folder;
    const std::string fileName = folder.write(TypeParam::fileName, TypeParam::threeRecords);
    // No ScreenWatch here, so each record's pause is really waited for.
    typename TypeParam::List list;
    const auto start = std::chrono::steady_clock::now();
    list.load(fileName.c_str());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(list.count(), 3);
}

} // namespace
} // namespace partsprite
