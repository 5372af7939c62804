// The plain load that the check's first look at a list takes when the file reads whole: it tells
// a whole file from one whose reads fail, and ends a load that a damaged count would make long.
#include "folder/WholeLoad.h"

#include "data/RecordReader.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace partsprite {
namespace {

struct WholeLoadCase {
    const char* name;
    bool sprites; // the sprite list's loader, or the catalogue's
    std::string text;
    bool whole;
    // The records the list holds afterwards: all of them when whole, else at most this many.
    std::int32_t records;
};

template <class List> void expectLoad(const WholeLoadCase& c) {
    List list;
    RecordReader reader = RecordReader::fromText(c.text);
    EXPECT_EQ(WholeLoad::load(list, reader), c.whole);
    if (c.whole) {
        EXPECT_EQ(list.count(), c.records);
    } else {
        EXPECT_LE(list.count(), c.records);
    }
}

TEST(WholeLoad, TellsAWholeFileFromOneWhoseReadsFailAndEndsARunawayCount) {
    const std::string part = "legs\n4,3,0,0,32,32,\n";
    const std::string sprite = "1,0,32,32,1,4,0,0,\n";
    const WholeLoadCase cases[] = {
        {"a whole catalogue", false, "2,\n" + part + part, true, 2},
        {"a whole sprite list", true, "2,\n" + sprite + sprite, true, 2},
        {"a count smaller than the records reads only those", true, "1,\n" + sprite + sprite, true, 1},
        {"a negative count makes no records", false, "-3,\n" + part, true, 0},
        {"a number that cannot be read", false, "2,\n" + part + "arms\n5,x,0,0,32,32,\n", false, 2},
        // The read that fails costs nothing here, but only an observed load tells that.
        {"the last separator missing at the end", true, "1,\n1,0,32,32,1,4,0,0", false, 1},
        // Without the end, the load would make all 1000 from the values read last.
        {"a count past the records ends after the first record made from held values", false,
         "1000,\n" + part, false, 2},
        {"the same for sprites", true, "1000,\n" + sprite, false, 2},
        {"a count that cannot be read", true, "many,\n" + sprite, false, 0},
    };
    for (const WholeLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sprites) {
            expectLoad<SpriteList>(c);
        } else {
            expectLoad<SpritePartList>(c);
        }
    }
}

} // namespace
} // namespace partsprite
