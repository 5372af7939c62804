/*
 * Checks how a Sprite turns its arrays of part ids and offsets into a chain of SpritePart slots
 * looked up in a catalogue, and how it draws those slots onto a bitmap. The SpriteAssembly fixture
 * writes a three-part catalogue into a fixture folder and loads it before each test. SpriteDrawing
 * adds a datafile holding a background and one painted sheet, plus a grey target to draw on.
 * spriteOf fills a sprite's arrays without assembling it. The tests then call assemble,
 * assembleQuietly, swapPartId or draw, and read slot positions through `at`, which follows each
 * slot's parent chain.
 */
#include "sprite/Sprite.h"

#include "data/SpritePartList.h"
#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/ScreenWatch.h"
#include "support/TextRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace partsprite {
namespace {

using test::makeBitmap;
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// Parts 10 and 11 on sheet 1; part 12 is a 20 x 10 cell at column 2, row 3.
constexpr const char* catalogueText = "3,\n"
                                      "hips\n10,1,0,0,32,32,\n"
                                      "chest\n11,1,1,0,32,32,\n"
                                      "badge\n12,1,2,3,20,10,\n";

// One entry of a sprite's arrays as spriteOf takes it: catalogue id, then the x and y offsets from
// the slot before.
struct Slot {
    std::int32_t partId;
    std::int32_t xOffset;
    std::int32_t yOffset;
};

using Point = std::pair<int, int>;
// Reads through getX and getY, so a linked part's position is worked out from its chain at the
// moment of the call.
Point at(SpritePart& part) {
    return {part.getX(), part.getY()};
}

// Sets the count first and then fills the arrays in order. Slots past the list keep their
// defaults, and nothing is assembled. The count is cast to 16 bits and setPartCount clamps it, so
// more than ten slots would leave the extra entries outside the count.
Sprite spriteOf(std::initializer_list<Slot> slots) {
    Sprite sprite;
    sprite.setPartCount(static_cast<std::uint16_t>(slots.size()));
    std::size_t i = 0;
    for (const Slot& slot : slots) {
        sprite.setPartId(i, slot.partId);
        sprite.setPartXOffset(i, slot.xOffset);
        sprite.setPartYOffset(i, slot.yOffset);
        ++i;
    }
    return sprite;
}

class SpriteAssembly : public ::testing::Test {
protected:
    void SetUp() override {
        test::ScreenWatch loading;
        // The returned path is loaded as written. A count other than three is a fatal failure in
        // SetUp, so gtest skips the test body rather than testing against a short catalogue.
        catalogue.load(folder.write("charparts.txt", catalogueText).c_str());
        ASSERT_EQ(catalogue.count(), 3);
    }

    test::FixtureFolder folder;
    SpritePartList catalogue;
};

// The root starts at the default (100, 100), and the chest's offset (8, -40) puts it at (108, 60).
// After the root moves to (250, 300), the chest reads (258, 260) without any reassembly. A second
// assembly puts the root back at (100, 100).
TEST_F(SpriteAssembly, SlotsChainBehindTheRootWhichGoesBackToTheCataloguePosition) {
    Sprite sprite = spriteOf({{10, 0, 0}, {11, 8, -40}});
    sprite.assemble(catalogue);
    SpritePart& root = *sprite.getPart(0);
    SpritePart& chest = *sprite.getPart(1);
    EXPECT_EQ(root.getName(), "hips");
    EXPECT_EQ(chest.getName(), "chest");
    EXPECT_EQ(root.getParent(), nullptr);
    EXPECT_EQ(chest.getParent(), &root);
    EXPECT_EQ(at(root), Point(100, 100));
    EXPECT_EQ(at(chest), Point(108, 60));

    root.setX(250);
    root.setY(300);
    EXPECT_EQ(at(chest), Point(258, 260));

    sprite.assemble(catalogue);
    EXPECT_EQ(at(root), Point(100, 100));
    EXPECT_EQ(at(chest), Point(108, 60));
}

// With two slots, a slot placed from the root and one placed from the slot before it are the same;
// only a longer chain tells them apart. Ten slots, the most a sprite holds, each offset different,
// so that every slot's position is the sum of all offsets before it.
TEST_F(SpriteAssembly, EachOfTenSlotsStandsAtTheSumOfTheOffsetsUpToItInBothAssemblies) {
    // Both assembly calls must build the same chain, so every check below runs once for each.
    for (const bool quietly : {false, true}) {
        SCOPED_TRACE(quietly ? "assembled quietly" : "assembled");
        Sprite sprite = spriteOf({{10, 0, 0},
                                  {11, 8, -40},
                                  {12, 3, 5},
                                  {10, -20, 7},
                                  {11, 1, 1},
                                  {12, 30, -2},
                                  {10, -6, 11},
                                  {11, 4, -9},
                                  {12, 17, 13},
                                  {10, -2, 21}});
        // Guards against clamping: with fewer than ten slots in use, the loop would reach parts
        // that were never chained.
        ASSERT_EQ(sprite.getPartCount(), Sprite::maxParts);
        if (quietly) {
            sprite.assembleQuietly(catalogue);
        } else {
            sprite.assemble(catalogue);
        }
        // The second root position shows that all ten slots follow a moved root with no new
        // assembly.
        for (const Point& root : {Point(100, 100), Point(250, 300)}) {
            SCOPED_TRACE("root at " + std::to_string(root.first) + ", " + std::to_string(root.second));
            sprite.getPart(0)->setX(static_cast<std::uint16_t>(root.first));
            sprite.getPart(0)->setY(static_cast<std::uint16_t>(root.second));
            // Running sum: with the root at (100, 100), slot 1 is at (108, 60), slot 2 at (111,
            // 65), and slot 3 at (91, 72).
            Point expected = root;
            for (std::size_t i = 0; i < Sprite::maxParts; ++i) {
                SCOPED_TRACE("slot " + std::to_string(i));
                if (i > 0) {
                    expected.first += sprite.getPartXOffsets()[i];
                    expected.second += sprite.getPartYOffsets()[i];
                    EXPECT_EQ(sprite.getPart(i)->getParent(), sprite.getPart(i - 1));
                }
                EXPECT_EQ(at(*sprite.getPart(i)), expected);
            }
        }
    }
}

// Each array offset is a 32-bit value, but the slot keeps only its low 16 bits as a signed number.
// So 65543 becomes 7, 32768 becomes -32768, -65537 becomes -1, and 2147483647 (low bits all ones)
// becomes -1.
TEST_F(SpriteAssembly, OffsetsReachTheSlotsAsTheirLowSixteenBits) {
    const struct {
        std::int32_t given;
        std::int16_t stored;
    } cases[] = {{-40, -40}, {65536 + 7, 7}, {32768, -32768}, {-65536 - 1, -1}, {2147483647, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Sprite sprite = spriteOf({{10, 0, 0}, {11, c.given, c.given}});
        sprite.assemble(catalogue);
        EXPECT_EQ(sprite.getPart(1)->getXOffset(), c.stored);
        EXPECT_EQ(sprite.getPart(1)->getYOffset(), c.stored);
    }
}

// Id 99 is not in the catalogue. Each assembly pauses once with the message at (120, 200), and the
// slot becomes a default part under the root. Its y is therefore 100 + 16 = 116.
TEST_F(SpriteAssembly, AMissingPartCostsOneMessageAndPauseAtEveryAssembly) {
    test::ScreenWatch watch;
    Sprite sprite = spriteOf({{10, 0, 0}, {99, 0, 16}});
    for (int assembly = 1; assembly <= 2; ++assembly) {
        SCOPED_TRACE(assembly);
        sprite.assemble(catalogue);
        ASSERT_EQ(watch.pauses(), assembly);
        EXPECT_TRUE(watch.pauseShowed(assembly - 1, {{" SpritePart not found", 120, 200}}));
        SpritePart expected;
        expected.setYOffset(16);
        expected.setY(116);
        SpritePart& slot = *sprite.getPart(1);
        // This read stores the chained y of 116 in the slot, so the equality below compares a
        // refreshed value and not a stale one.
        slot.getY();
        EXPECT_EQ(slot, expected) << "a default part placed behind the root";
    }
}

// After the count drops to 1, only slot 0 is rebuilt, now from id 11. Slot 1 still holds part 11
// from the first assembly even though its array id is now 10, and slot 2 keeps part 12.
TEST_F(SpriteAssembly, SlotsOutsideTheCountKeepWhatTheyHeld) {
    Sprite sprite = spriteOf({{10, 0, 0}, {11, 0, 0}, {12, 0, 0}});
    sprite.assemble(catalogue);
    sprite.setPartCount(1);
    sprite.setPartId(0, 11);
    sprite.setPartId(1, 10);
    sprite.assemble(catalogue);
    EXPECT_EQ(sprite.getPart(0)->getId(), 11);
    EXPECT_EQ(sprite.getPart(1)->getId(), 11);
    EXPECT_EQ(sprite.getPart(2)->getId(), 12);

    // With no slot in use, assembly leaves the whole sprite equal to its copy, slot 0 included.
    Sprite unused = spriteOf({});
    const Sprite before = unused;
    unused.assemble(catalogue);
    EXPECT_EQ(unused, before);
}

// swapPartId(1, 5) replaces only the first id equal to 1 among the slots under the count. The
// result is 1 when a replacement happens and -1 when none does. Ids past the count are never
// touched.
TEST(SpriteSwap, ReplacesTheFirstMatchingIdInUseOnly) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        std::uint16_t count;
        std::int32_t result;
        std::vector<std::int32_t> idsAfter;
    };
    const Case cases[] = {
        {"first match of two", {2, 1, 1}, 3, 1, {2, 5, 1}},
        {"only match past the count", {2, 3, 1}, 2, -1, {2, 3, 1}},
        {"no slot in use", {1}, 0, -1, {1}},
        {"no match", {2, 3}, 2, -1, {2, 3}},
        {"root part", {1, 2}, 2, 1, {5, 2}},
        {"tenth slot", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 10, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        // Ids are written for every listed slot before the count is set, so some matches lie
        // outside the count.
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            sprite.setPartId(i, c.ids[i]);
        }
        sprite.setPartCount(c.count);
        const SpritePart slotBefore = *sprite.getPart(1);
        EXPECT_EQ(sprite.swapPartId(1, 5), c.result);
        EXPECT_EQ(std::vector<std::int32_t>(sprite.getPartIds(), sprite.getPartIds() + c.ids.size()),
                  c.idsAfter);
        // Only the id array changes; the slot objects keep what they held.
        EXPECT_EQ(*sprite.getPart(1), slotBefore) << "the slots change only at the next assembly";
    }
}

// A datafile of a background and one sheet, and a grey 640 x 480 target.
class SpriteDrawing : public SpriteAssembly {
protected:
    // Part 12 sits at column 2 and row 3 with a 20 x 10 cell, so it is cut from (2 * 20, 3 * 10),
    // which is the (40, 30) painted below. The sheet is datafile entry 1, matching the catalogue's
    // sheet 1.
    void SetUp() override {
        SpriteAssembly::SetUp();
        // No mask around part 12's cell, so a cell cut from anywhere else shows when it is drawn;
        // blue 40 keeps these pixels apart from the mask, the grey target and the cell.
        for (int y = 0; y < sheet->h; ++y) {
            for (int x = 0; x < sheet->w; ++x) {
                putpixel(sheet.get(), x, y, makecol(2 * x, 4 * y, 40));
            }
        }
        // The cell of part 12, at (40, 30) and 20 x 10: every pixel a colour of its own.
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                putpixel(sheet.get(), 40 + x, 30 + y, makecol(10 + 10 * x, 20 + 20 * y, 150));
            }
        }
        // A mask pixel at cell position (5, 5) lands at (10, 10) once the cell is doubled, and
        // must leave the grey target showing there.
        putpixel(sheet.get(), 45, 35, mask);
        data[0] = {background.get(), DAT_BITMAP, 0, nullptr};
        data[1] = {sheet.get(), DAT_BITMAP, 0, nullptr};
        // The DAT_END entry ends the datafile, so sheet indices 2 and above name nothing.
        data[2].type = DAT_END;
    }

    int pixel(int x, int y) { return getpixel(target.get(), x, y); }

    const int mask = makecol(255, 0, 255);
    const int grey = makecol(90, 90, 90);
    Bitmap background{makeBitmap(640, 480, 0)};
    Bitmap sheet{makeBitmap(128, 64, 0)};
    DATAFILE data[3] = {};
    Bitmap target{makeBitmap(640, 480, grey)};
};

// Sheet index 7 names no entry, so the root draws nothing. The badge's offset (30, 20) from the
// root at (300, 200) puts it at (330, 220), and each source pixel covers a 2 x 2 block, giving 40
// x 20. Target pixel (x, y) therefore shows sheet pixel (40 + x / 2, 30 + y / 2).
TEST_F(SpriteDrawing, CellIsCutAtColumnTimesWidthAndDrawnDoubledAtTheChainedPosition) {
    Sprite sprite = spriteOf({{10, 0, 0}, {12, 30, 20}});
    sprite.assemble(catalogue);
    sprite.getPart(0)->setX(300);
    sprite.getPart(0)->setY(200);
    // Only the badge is drawn, so its pixels can be told from the root's, which has no picture.
    sprite.getPart(0)->setSheetIndex(7);
    sprite.draw(target.get(), data);

    const int left = 330;
    const int top = 220;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int source = getpixel(sheet.get(), 40 + x / 2, 30 + y / 2);
            ASSERT_EQ(pixel(left + x, top + y), source == mask ? grey : source)
                << "at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(pixel(left + 10, top + 10), grey) << "the masked sheet pixel is not drawn";
    // One pixel past each edge of the doubled cell: left, right, above and below.
    for (const auto& [x, y] :
         {std::pair{left - 1, top}, {left + 40, top}, {left, top - 1}, {left, top + 20}}) {
        EXPECT_EQ(pixel(x, y), grey) << "(" << x << ", " << y << ") is outside the doubled cell";
    }
}

// Every slot in use writes "drawing sprites" at (100, 400) on the target, with or without a
// picture. A count of 0 writes nothing, and the pixel check below confirms the target is
// untouched.
TEST_F(SpriteDrawing, TheTextIsDrawnOncePerSlotInUse) {
    for (std::uint16_t count : std::initializer_list<std::uint16_t>{0, 1, 3, 10}) {
        SCOPED_TRACE(count);
        Sprite sprite;
        sprite.setPartCount(count);
        test::TextRecorder texts;
        sprite.draw(target.get(), data);
        EXPECT_EQ(texts.texts(),
                  std::vector<test::TextRecorder::Text>(
                      count, test::TextRecorder::Text{"drawing sprites", 100, 400, target.get()}));
    }
    Sprite none;
    none.setPartCount(0);
    clear_to_color(target.get(), grey);
    none.draw(target.get(), data);
    EXPECT_EQ(pixel(100, 400), grey);
}

// The sheet is 128 x 64. Column 3 of 32 ends at 96 + 32 = 128, but column 2 of 43 ends at 129. Row
// 1 of 32 ends at 64, but row 4 of 13 ends at 65. Sheet index 2 is the DAT_END entry.
TEST_F(SpriteDrawing, SlotsThatCannotBeCutFromTheirSheetGetTheTextButNoPicture) {
    struct Case {
        const char* name;
        std::uint16_t sheetIndex, column, row, width, height;
        bool drawn;
    };
    // The sheet is 128 x 64: each cell that crosses an edge by one pixel stands beside one that
    // ends on it, which must still be drawn.
    const Case cases[] = {
        {"sheet index naming no entry", 2, 0, 0, 32, 32, false},
        {"sheet index 65535", 65535, 0, 0, 32, 32, false},
        {"cell ending on the right edge", 1, 3, 0, 32, 32, true},
        {"cell one pixel past the right edge", 1, 2, 0, 43, 32, false},
        {"cell ending on the bottom edge", 1, 0, 1, 32, 32, true},
        {"cell one pixel past the bottom edge", 1, 0, 4, 32, 13, false},
        {"cell wholly outside", 1, 40, 40, 32, 32, false},
        {"width 0", 1, 0, 0, 0, 32, false},
        {"height 65535", 1, 0, 0, 32, 65535, false},
        {"product beyond 16 bits", 1, 65535, 65535, 65535, 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_to_color(target.get(), grey);
        Sprite sprite;
        // A fresh sprite has one slot in use, so slot 0 is drawn without any assembly, straight
        // from the fields set here.
        SpritePart& part = *sprite.getPart(0);
        part.setSheetIndex(c.sheetIndex);
        part.setColumn(c.column);
        part.setRow(c.row);
        part.setWidth(c.width);
        part.setHeight(c.height);
        part.setX(0);
        part.setY(0);
        test::TextRecorder texts;
        sprite.draw(target.get(), data);
        // The text appears even when the cell cannot be cut.
        EXPECT_EQ(texts.count("drawing sprites"), 1);
        if (c.drawn) {
            // Its first and last sheet pixels at the doubled corners, so the edge row or column
            // that it ends on was cut too.
            const int left = c.column * c.width;
            const int top = c.row * c.height;
            EXPECT_EQ(pixel(0, 0), getpixel(sheet.get(), left, top));
            EXPECT_EQ(pixel(2 * c.width - 1, 2 * c.height - 1),
                      getpixel(sheet.get(), left + c.width - 1, top + c.height - 1));
            EXPECT_EQ(pixel(2 * c.width, 0), grey);
        } else {
            // Both points lie inside where a doubled 32 x 32 cell would have been drawn.
            EXPECT_EQ(pixel(0, 0), grey);
            EXPECT_EQ(pixel(20, 20), grey);
        }
    }

    // An entry that is not a bitmap.
    data[1].type = DAT_DATA;
    Sprite sprite = spriteOf({{12, 0, 0}});
    sprite.assemble(catalogue);
    clear_to_color(target.get(), grey);
    sprite.draw(target.get(), data);
    EXPECT_EQ(pixel(100, 100), grey);
}

// The badge's x of 5 - 8 wraps to 65533, and the root has no picture. The row at y 110 falls
// inside the doubled badge's rows (100 to 119), so it must stay grey across the whole width.
TEST_F(SpriteDrawing, APartWrappedFarOffScreenDrawsNothingThere) {
    Sprite sprite = spriteOf({{10, 0, 0}, {12, -8, 0}});
    sprite.assemble(catalogue);
    sprite.getPart(0)->setX(5);
    sprite.getPart(0)->setSheetIndex(7);
    sprite.draw(target.get(), data);
    EXPECT_EQ(sprite.getPart(1)->getX(), 65533);
    for (int x = 0; x < 640; x += 8) {
        ASSERT_EQ(pixel(x, 110), grey);
    }
}

} // namespace
} // namespace partsprite
