/*
 * Checks Entity: the defaults of both constructors and the setter round trip, compared through one
 * Values record; drawing from a datafile of bitmap entries onto an in-memory target; and box
 * overlap. The drawing fixture fills five bitmap entries with magenta, ends them with an end
 * entry, and paints known colours into two cells of entry 4. The drawing tests place an entity,
 * give it the datafile with setSheets, draw it once onto a target cleared to grey, and then test
 * single pixels, so any pixel that is not grey was drawn.
 */
#include "scene/Entity.h"

#include "platform/BitmapDeleter.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace partsprite {
namespace {

using test::makeBitmap;
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// Everything an entity hands back, so both constructors can be checked against one table.
struct Values {
    std::string name;
    std::int32_t x, y, width, height, cellColumn, cellRow, sheetIndex;
    std::int32_t a, b, c, d, e, f, g, h;
    // The defaulted comparison checks every field in declaration order and needs C++20.
    bool operator==(const Values&) const = default;
};

// gtest finds this overload by argument lookup, so a failing comparison prints every field by
// name.
void PrintTo(const Values& v, std::ostream* out) {
    *out << "\"" << v.name << "\" at (" << v.x << ", " << v.y << ") " << v.width << "x" << v.height
         << " cell (" << v.cellColumn << ", " << v.cellRow << ") sheet " << v.sheetIndex << " values " << v.a
         << " " << v.b << " " << v.c << " " << v.d << " " << v.e << " " << v.f << " " << v.g << " " << v.h;
}

Values valuesOf(const Entity& e) {
    // Aggregate initialisation follows the field order of Values, so these getters must stay in
    // that order.
    return {e.getName(),    e.getX(),          e.getY(),      e.getWidth(),  e.getHeight(), e.getCellColumn(),
            e.getCellRow(), e.getSheetIndex(), e.getValueA(), e.getValueB(), e.getValueC(), e.getValueD(),
            e.getValueE(),  e.getValueF(),     e.getValueG(), e.getValueH()};
}

TEST(Entity, ConstructorsGiveTheDefaults) {
    EXPECT_EQ(valuesOf(Entity()), (Values{"none", 2060, 1594, 32, 32, 32, 32, 4, 1, -1, 3, 0, 1, 0, 0, 0}));
    // The id constructor stores its argument as the sheet index and sets the cell to (0, 0); every
    // other value matches the default constructor.
    EXPECT_EQ(valuesOf(Entity(7)), (Values{"none", 2060, 1594, 32, 32, 0, 0, 7, 1, -1, 3, 0, 1, 0, 0, 0}));
}

TEST(Entity, SettersStoreWhatGettersReturn) {
    Entity e;
    e.setName("chest");
    e.setX(-5);
    e.setY(7);
    e.setWidth(16);
    e.setHeight(24);
    e.setCellColumn(2);
    e.setCellRow(3);
    e.setSheetIndex(1);
    e.setValueA(11);
    e.setValueB(12);
    e.setValueC(13);
    e.setValueD(14);
    e.setValueE(15);
    e.setValueF(16);
    e.setValueG(17);
    e.setValueH(-18);
    EXPECT_EQ(valuesOf(e), (Values{"chest", -5, 7, 16, 24, 2, 3, 1, 11, 12, 13, 14, 15, 16, 17, -18}));
}

// A datafile of five bitmap entries like the sample one: entry 4 is big enough for cell (32, 32).
class EntityDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            // 1056 is 33 cells of 32, so cells 0 to 32 fit on entry 4. The masked pixel test below
            // shows that magenta pixels are left undrawn.
            sheets.emplace_back(makeBitmap(i == 4 ? 1056 : 64, i == 4 ? 1056 : 64, makecol(255, 0, 255)));
            data[i].type = DAT_BITMAP;
            // The pointer comes from the unique_ptr, so it stays valid when the vector grows and
            // moves its elements.
            data[i].dat = sheets.back().get();
        }
        // The end entry makes index 5 the end entry, so one step past the last bitmap still lands
        // inside the array.
        data[5].type = DAT_END;
        // Cell (32, 32) of entry 4: red left half, blue right half, one masked pixel.
        rectfill(sheets[4].get(), 1024, 1024, 1039, 1055, red);
        rectfill(sheets[4].get(), 1040, 1024, 1055, 1055, blue);
        putpixel(sheets[4].get(), 1024, 1024, makecol(255, 0, 255));
        // Cell (0, 0) is all blue, which is what the tests using Entity(4), with its cell at (0,
        // 0), look for.
        rectfill(sheets[4].get(), 0, 0, 31, 31, blue);
    }

    int pixel(int x, int y) { return getpixel(target.get(), x, y); }

    const int red = makecol(200, 0, 0);
    const int blue = makecol(0, 0, 200);
    const int grey = makecol(90, 90, 90);
    std::vector<Bitmap> sheets;
    DATAFILE data[6] = {};
    // Large enough for the default entity, whose picture ends at pixel (2091, 1625).
    Bitmap target{makeBitmap(2100, 1630, grey)};
};

TEST_F(EntityDrawing, DefaultEntityIsDrawnDoubledWithItsCornerAt2028And1562) {
    Entity entity;
    entity.setSheets(data);
    entity.draw(target.get());

    // The corner lands at (2060 - 32, 1594 - 32) = (2028, 1562), and the 32-pixel cell is drawn 64
    // wide. So red covers x 2028 to 2059, blue covers 2060 to 2091, and rows run from 1562 to
    // 1625; 2027, 2092, 1561 and 1626 are just outside.
    EXPECT_EQ(pixel(2027, 1570), grey);
    EXPECT_EQ(pixel(2028, 1562), grey) << "the masked pixel covers 2 x 2 screen pixels";
    EXPECT_EQ(pixel(2029, 1563), grey);
    EXPECT_EQ(pixel(2030, 1562), red);
    EXPECT_EQ(pixel(2059, 1625), red);
    EXPECT_EQ(pixel(2060, 1562), blue);
    EXPECT_EQ(pixel(2091, 1625), blue);
    EXPECT_EQ(pixel(2092, 1600), grey);
    EXPECT_EQ(pixel(2050, 1626), grey);
    EXPECT_EQ(pixel(2050, 1561), grey);
}

TEST_F(EntityDrawing, ViewOriginShiftsPictureAndNameAlike) {
    struct Case {
        std::int32_t worldX, worldY;
        int left, top; // expected corner of a (100, 100) entity of cell (0, 0), sheet 4
    };
    // The corner is the position minus the view origin minus 32. For example, origin (-1, -33)
    // gives (100 + 1 - 32, 100 + 33 - 32) = (69, 101).
    const Case cases[] = {{0, 0, 68, 68}, {-1, -33, 69, 101}, {31, 32, 37, 36}, {-64, 5, 132, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view origin (" << c.worldX << ", " << c.worldY << ")");
        clear_to_color(target.get(), grey);
        Entity entity(4);
        entity.setSheets(data);
        entity.setX(100);
        entity.setY(100);
        entity.setViewOrigin(c.worldX, c.worldY);
        entity.draw(target.get());
        EXPECT_EQ(pixel(c.left, c.top), blue);
        // Adding 63 reaches the last pixel of the 64-pixel doubled picture.
        EXPECT_EQ(pixel(c.left + 63, c.top + 63), blue);
        EXPECT_EQ(pixel(c.left - 1, c.top), grey);
        EXPECT_EQ(pixel(c.left, c.top - 1), grey);

        clear_to_color(target.get(), grey);
        entity.drawName(target.get());
        EXPECT_NE(pixel(c.left, c.top), grey) << "the name's text box starts at the picture's corner";
        EXPECT_EQ(pixel(c.left - 1, c.top), grey);
        EXPECT_EQ(pixel(c.left, c.top - 1), grey);
    }
}

TEST_F(EntityDrawing, UndrawableSheetsOrCellsDrawNothing) {
    struct Case {
        const char* name;
        bool withSheets;
        std::int32_t sheetIndex, cellColumn, cellRow, width, height;
    };
    // A width of 1057 runs one pixel past entry 4's 1056, and column 33 starts at pixel 1056,
    // wholly past it.
    const Case cases[] = {
        {"no datafile set", false, 4, 0, 0, 32, 32},
        {"index past the last entry", true, 5, 0, 0, 32, 32},
        {"index far past the end", true, 65535, 0, 0, 32, 32},
        {"negative index", true, -1, 0, 0, 32, 32},
        {"cell partly outside", true, 4, 0, 0, 1057, 32},
        {"cell wholly outside", true, 4, 33, 0, 32, 32},
        {"negative cell", true, 4, -1, 0, 32, 32},
        {"zero width", true, 4, 0, 0, 0, 32},
        {"negative height", true, 4, 0, 0, 32, -32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_to_color(target.get(), grey);
        Entity entity(c.sheetIndex);
        if (c.withSheets) {
            entity.setSheets(data);
        }
        entity.setCellColumn(c.cellColumn);
        entity.setCellRow(c.cellRow);
        entity.setWidth(c.width);
        entity.setHeight(c.height);
        entity.setX(100);
        entity.setY(100);
        entity.draw(target.get());
        int drawn = 0;
        // At position (100, 100) a drawn picture would cover about 68 to 131, well inside this 300
        // by 300 scan.
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 300; ++x) {
                drawn += pixel(x, y) != grey ? 1 : 0;
            }
        }
        EXPECT_EQ(drawn, 0);
    }
}

TEST_F(EntityDrawing, EntriesThatCannotBeBlittedFromAreSkipped) {
    // An 8-bit bitmap differs from the target's depth, which the second case relies on.
    Bitmap eightBit(create_bitmap_ex(8, 64, 64));
    clear_to_color(eightBit.get(), 1);
    struct Case {
        const char* name;
        int type;
        BITMAP* bitmap;
    };
    const Case cases[] = {{"not a bitmap", DAT_DATA, sheets[4].get()},
                          {"another colour depth than the target", DAT_BITMAP, eightBit.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data[4].type = c.type;
        data[4].dat = c.bitmap;
        Entity entity(4);
        entity.setSheets(data);
        entity.setX(100);
        entity.setY(100);
        entity.draw(target.get());
        // (68, 68) is where a drawn picture's corner would be.
        EXPECT_EQ(pixel(68, 68), grey);
        EXPECT_EQ(pixel(100, 100), grey);
    }
}

TEST(Entity, OverlapCoversSharedEdgesButNotTouchingBoxes) {
    struct Case {
        const char* name;
        std::int32_t dx, dy, otherWidth, otherHeight;
        bool overlap;
    };
    // The cases show a box spans x to x + width - 1: a 32-wide box 32 to the right starts just
    // past the last pixel, while a box 101 wide starting 100 to the left reaches the shared pixel.
    const Case cases[] = {
        {"same place", 0, 0, 32, 32, true},
        {"31 to the right", 31, 0, 32, 32, true},
        {"32 to the right", 32, 0, 32, 32, false},
        {"31 down", 0, 31, 32, 32, true},
        {"32 down", 0, 32, 32, 32, false},
        {"31 to the left", -31, 0, 32, 32, true},
        {"32 to the left", -32, 0, 32, 32, false},
        {"32 up", 0, -32, 32, 32, false},
        {"diagonal corner pixel", 31, 31, 32, 32, true},
        {"small box inside", 10, 10, 2, 2, true},
        {"wide box reaching back", -100, 0, 101, 32, true},
        {"wide box ending just before", -100, 0, 100, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity one;
        Entity other;
        other.setX(one.getX() + c.dx);
        other.setY(one.getY() + c.dy);
        other.setWidth(c.otherWidth);
        other.setHeight(c.otherHeight);
        EXPECT_EQ(one.overlaps(other), c.overlap);
        // Both directions are checked, so overlaps must give the same answer whichever entity it
        // is called on.
        EXPECT_EQ(other.overlaps(one), c.overlap);
    }
}

} // namespace
} // namespace partsprite
