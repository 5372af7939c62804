/*
 * Checks SpriteList against its text file: a count line, then per record an id, three header
 * values, a part count and that many id,x,y part triples, every number followed by a comma.
 * LoadedList loads text from a fixture folder while a ScreenWatch records drawing and pauses, and
 * listed() builds the sprite each result is compared with. Lookups count their index from the
 * newest sprite, and a miss draws, pauses and returns a default sprite.
 */
#include "data/SpriteList.h"

#include "support/FixtureFolder.h"
#include "support/ScreenWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::ScreenWatch;

// What loading does alike in both lists (files without records, the status and pauses, loading
// twice, the real pause) is one table over both, in SpritePartListTest.cpp.

struct PartEntry {
    std::int32_t id;
    std::int32_t x;
    std::int32_t y;
};

// The part count is taken from entries, so each expectation also fixes the stored count.
Sprite listed(std::int32_t id, std::uint16_t header1, std::uint16_t header2, std::uint16_t header3,
              const std::vector<PartEntry>& entries) {
    Sprite sprite;
    sprite.setId(id);
    sprite.setHeaderValue1(header1);
    sprite.setHeaderValue2(header2);
    sprite.setHeaderValue3(header3);
    sprite.setPartCount(static_cast<std::uint16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        sprite.setPartId(i, entries[i].id);
        sprite.setPartXOffset(i, entries[i].x);
        sprite.setPartYOffset(i, entries[i].y);
    }
    return sprite;
}

// Loads `content` as the sprite list file with the pauses counted instead of waited for.
struct LoadedList {
    explicit LoadedList(const std::string& content) {
        list.load(folder.write("sprits.txt", content).c_str());
    }

    // Saves beside the loaded file, leaving it as written, and returns the saved text.
    std::string saved() {
        EXPECT_TRUE(list.save(folder.path("saved.txt").c_str()));
        return folder.read("saved.txt");
    }

    FixtureFolder folder;
    ScreenWatch watch;
    SpriteList list;
};

TEST(SpriteList, LoadsTheExampleAndSavesItInTheSameLayout) {
    LoadedList loaded("1,\n1,0,32,32,2,3,0,0,4,2,-20,\n");
    ASSERT_EQ(loaded.list.count(), 1);
    EXPECT_EQ(loaded.list.findSprite(1), listed(1, 0, 32, 32, {{3, 0, 0}, {4, 2, -20}}));
    EXPECT_EQ(loaded.saved(), "1,\n1,0,32,32,2,3,0,0,4,2,-20,\n");
}

TEST(SpriteList, SavesInFileOrderSoThatTheSameSpriteWinsAnId) {
    // Two records share id 2; the program finds the later one.
    const std::string original = "3,\n1,0,32,32,1,5,0,0,\n2,7,8,9,2,3,-1,1,4,2,-20,\n2,0,32,32,0,\n";
    LoadedList loaded(original);
    loaded.watch.forget();
    // The list keeps the newest sprite first, yet the text comes back in file order, with no pause
    // and nothing left drawn.
    EXPECT_EQ(loaded.saved(), original);
    EXPECT_EQ(loaded.watch.pauses(), 0);
    EXPECT_TRUE(loaded.watch.showsNow({}));

    LoadedList reloaded(original);
    EXPECT_EQ(reloaded.list.findSprite(2), loaded.list.findSprite(2));
    EXPECT_EQ(reloaded.list.findSprite(2).getPartCount(), 0);
    // Indexes count from the newest: the last record is 0, the first id 2 record is 1 and the id 1
    // record is 2.
    EXPECT_EQ(reloaded.list.indexOf(1), 2);
}

TEST(SpriteList, AppendedSpritesAreNewestAndSavedLast) {
    LoadedList loaded("1,\n1,0,32,32,0,\n");
    Sprite added;
    added.setId(1);
    added.setHeaderValue1(9);
    added.setPartCount(0);
    // append makes this the newest sprite, so findSprite(1) returns it while the save writes it
    // last; its unset header values 2 and 3 save as 32.
    loaded.list.append(added);
    EXPECT_EQ(loaded.list.count(), 2);
    EXPECT_EQ(loaded.list.findSprite(1).getHeaderValue1(), 9);
    EXPECT_EQ(loaded.saved(), "2,\n1,0,32,32,0,\n1,9,32,32,0,\n");
}

TEST(SpriteList, FieldsKeepTheirWidths) {
    LoadedList loaded("3,\n65536,65536,65535,70000,1,4294967295,-2147483648,2147483647,\n"
                      "7,0,0,0,0,\n-1,-1,0,0,1,-2,-5,+6,\n");
    // Ids are whole 32-bit values, header values their low 16 bits, offsets the full signed range;
    // "-1" read unsigned is 4294967295, which is the id -1.
    EXPECT_EQ(loaded.list.findSprite(65536),
              listed(65536, 0, 65535, 4464, {{-1, -2147483647 - 1, 2147483647}}));
    EXPECT_EQ(loaded.list.findSprite(7), listed(7, 0, 0, 0, {}));
    EXPECT_EQ(loaded.list.findSprite(-1), listed(-1, 65535, 0, 0, {{-2, -5, 6}}));
    // Sprite and part ids save unsigned, so -1 becomes 4294967295 and -2 becomes 4294967294;
    // offsets keep their sign and +6 loses its plus.
    EXPECT_EQ(loaded.saved(), "3,\n65536,0,65535,4464,1,4294967295,-2147483648,2147483647,\n7,0,0,0,0,\n"
                              "4294967295,65535,0,0,1,4294967294,-5,6,\n");
}

TEST(SpriteList, APartCountAboveTenKeepsTheFirstTenAndTheNextRecordInPlace) {
    // Twelve triples i, 10i, -i: the sprite keeps the first ten with a stored count of 10, and the
    // last two are still read past so the id 6 record parses from its own text.
    std::string record = "5,0,32,32,12,";
    for (int i = 1; i <= 12; ++i) {
        record += std::to_string(i) + "," + std::to_string(i * 10) + "," + std::to_string(-i) + ",";
    }
    LoadedList loaded("2,\n" + record + "\n6,1,2,3,1,99,9,-9,\n");
    ASSERT_EQ(loaded.list.count(), 2);
    std::vector<PartEntry> firstTen;
    for (int i = 1; i <= 10; ++i) {
        firstTen.push_back({i, i * 10, -i});
    }
    EXPECT_EQ(loaded.list.findSprite(5), listed(5, 0, 32, 32, firstTen));
    EXPECT_EQ(loaded.list.findSprite(6), listed(6, 1, 2, 3, {{99, 9, -9}}));
}

TEST(SpriteList, SpritesPastAFailedReadTakeWhatTheirHoldingVariablesHeld) {
    // Three holding variables for the records: id, header values and part count share one, the
    // part ids have one, both offsets share one.
    {
        SCOPED_TRACE("file ends right after a complete record");
        // Count 2 but one record: the second sprite takes its id and all header values from the
        // part count 1, part id 3, and both offsets from the last offset read, 5.
        LoadedList loaded("2,\n1,0,32,32,1,3,4,5,\n");
        ASSERT_EQ(loaded.list.count(), 2);
        EXPECT_EQ(loaded.list.indexOf(1), 0);
        EXPECT_EQ(loaded.list.findSprite(1), listed(1, 1, 1, 1, {{3, 5, 5}}));
        // One pause per counted record, the one built from held values included.
        EXPECT_EQ(loaded.watch.pauses(), 2);
    }
    {
        // The damaged part count must neither write past the tenth slot nor spin through 2^32
        // triples; the sprite after it gets the same count.
        SCOPED_TRACE("damaged part count near 2^32");
        // Slot 0 gets 5,6,7 and the nine slots after it the held 5 and 7,7; the next sprite's id
        // is the held 4294967295, that is -1, and its header values are that number's low 16 bits,
        // 65535.
        LoadedList loaded("2,\n9,1,2,3,4294967295,5,6,7,");
        ASSERT_EQ(loaded.list.count(), 2);
        std::vector<PartEntry> entries(10, PartEntry{5, 7, 7});
        entries[0] = {5, 6, 7};
        EXPECT_EQ(loaded.list.findSprite(9), listed(9, 1, 2, 3, entries));
        EXPECT_EQ(loaded.list.findSprite(-1),
                  listed(-1, 65535, 65535, 65535, std::vector<PartEntry>(10, {5, 7, 7})));
    }
    {
        SCOPED_TRACE("number too large for its kind");
        // 4294967296 does not fit an offset, so the read fails with both offsets 0; the id 4 text
        // is never taken, and the second sprite is the held id 1 with part 8,0,0.
        LoadedList loaded("2,\n3,1,2,3,1,8,4294967296,1,\n4,0,0,0,0,\n");
        ASSERT_EQ(loaded.list.count(), 2);
        EXPECT_EQ(loaded.list.indexOf(1), 0);
        EXPECT_EQ(loaded.list.findSprite(3), listed(3, 1, 2, 3, {{8, 0, 0}}));
        EXPECT_EQ(loaded.list.findSprite(1), listed(1, 1, 1, 1, {{8, 0, 0}}));
    }
}

TEST(SpriteList, KeepingOneIdKeepsWhatAWholeLoadHoldsOfItAndReadsAsMuch) {
    const struct {
        const char* name;
        const char* content;
        std::int32_t id;
        std::int32_t kept;
    } cases[] = {
        {"records of the id among others",
         "4,\n2,0,32,32,1,3,0,0,\n1,0,32,32,1,4,0,0,\n2,0,32,32,1,5,1,1,\n3,0,0,0,0,\n", 2, 2},
        // The count counts the records let go of too: the third record is never read.
        {"a count below the records", "2,\n1,0,32,32,1,3,0,0,\n1,0,32,32,1,4,0,0,\n2,0,32,32,1,5,1,1,\n", 2,
         0},
        {"no record of the id", "2,\n1,0,32,32,1,3,0,0,\n3,0,32,32,1,4,0,0,\n", 2, 0},
        // Past the file the next record takes the held values: its id is the part count read last.
        {"a record made of held values", "2,\n2,0,32,32,1,3,4,5,\n", 1, 1},
    };
    // Walks from getNewest through older(), keeping every sprite or only those with the given id,
    // so both lists are compared newest first.
    const auto newestFirst = [](SpriteList& list, std::optional<std::int32_t> id) {
        std::vector<Sprite> sprites;
        for (const SpriteNode* node = list.getNewest(); node != nullptr; node = node->older()) {
            if (!id || node->getSprite().getId() == *id) {
                sprites.push_back(node->getSprite());
            }
        }
        return sprites;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sprite> expected;
        int pauses = 0;
        {
            LoadedList whole(c.content);
            expected = newestFirst(whole.list, c.id);
            pauses = whole.watch.pauses();
        }
        FixtureFolder folder;
        ScreenWatch watch;
        SpriteList kept;
        // Set before load, so the filter is active while records are read; the equal pause count
        // below shows the kept load still reads as many records as a whole load.
        kept.keepOnly(c.id);
        kept.load(folder.write("sprits.txt", c.content).c_str());
        EXPECT_EQ(kept.count(), c.kept);
        EXPECT_EQ(newestFirst(kept, std::nullopt), expected);
        EXPECT_EQ(watch.pauses(), pauses);
    }
}

TEST(SpriteList, LookupsFindTheLaterOfTwoRecordsAndDrawTheLookupLine) {
    LoadedList loaded("3,\n4,1,0,0,0,\n5,0,0,0,0,\n4,2,0,0,0,\n");
    SpriteList& list = loaded.list;
    loaded.watch.forget();

    // The later id 4 record, with header value 2, is index 0; indexOf, contains and a miss (-1)
    // draw nothing.
    EXPECT_EQ(list.indexOf(4), 0);
    EXPECT_EQ(list.indexOf(5), 1);
    EXPECT_TRUE(list.contains(5));
    EXPECT_FALSE(list.contains(6));
    EXPECT_EQ(list.indexOf(6), -1);
    EXPECT_TRUE(loaded.watch.showsNow({}));

    // findSprite returns a reference to the stored sprite, so the setX below shows in the next
    // lookup; a hit leaves the lookup line drawn at 40,300.
    Sprite& found = list.findSprite(4);
    EXPECT_EQ(found.getHeaderValue1(), 2);
    EXPECT_TRUE(loaded.watch.showsNow({{"looking for id  source:4", 40, 300}}));
    found.setX(321);
    EXPECT_EQ(list.findSprite(4).getX(), 321);

    loaded.watch.forget();
    // findNode holds that same sprite, older() reaches the id 5 record, and a hit draws the line
    // again without a pause.
    const SpriteNode* node = list.findNode(4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(&node->getSprite(), &found);
    EXPECT_EQ(node->older()->getSprite().getId(), 5);
    EXPECT_TRUE(loaded.watch.showsNow({{"looking for id  source:4", 40, 300}}));
    EXPECT_EQ(loaded.watch.pauses(), 0);
}

TEST(SpriteList, AMissShowsTheMessagePausesAndGivesAFreshDefaultSpriteEveryTime) {
    LoadedList loaded("1,\n4,1,0,0,0,\n");
    SpriteList& list = loaded.list;
    loaded.watch.forget();

    // A miss returns a default Sprite after one 1000 ms pause showing the lookup line and the
    // not-found text.
    Sprite& missed = list.findSprite(-7);
    EXPECT_EQ(missed, Sprite());
    ASSERT_EQ(loaded.watch.pauses(), 1);
    EXPECT_EQ(loaded.watch.pausedMilliseconds(), 1000u);
    EXPECT_TRUE(loaded.watch.pauseShowed(
        0, {{"looking for id  source:-7", 40, 300}, {" Sprite not found", 120, 200}}));

    // Editing the returned sprite neither adds it to the list nor changes what the next miss
    // returns.
    missed.setId(4);
    missed.setPartCount(3);
    EXPECT_EQ(list.findSprite(8), Sprite());
    EXPECT_EQ(loaded.watch.pauses(), 2);

    EXPECT_EQ(list.findNode(9), nullptr);
    ASSERT_EQ(loaded.watch.pauses(), 3);
    EXPECT_TRUE(loaded.watch.pauseShowed(
        2, {{"looking for id  source:9", 40, 300}, {" Sprite not found", 120, 200}}));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.findSprite(4).getHeaderValue1(), 1);
}

} // namespace
} // namespace partsprite
