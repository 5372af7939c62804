// Variants as drawing applies them, against pixels drawn by hand: the part a slot draws under a skin
// and skins joined, colours mapped exactly with the mask colour kept and only the listed parts
// touched, each picture made once, and the mirror of a figure and of its pivot.

#include "data/RecordReader.h"
#include "data/SpritePartList.h"
#include "platform/BitmapDeleter.h"
#include "scene/Figure.h"
#include "scene/Pivot.h"
#include "scene/VariantList.h"
#include "scene/VariantPictures.h"
#include "sprite/Sprite.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {
namespace {

using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

VariantList listOf(const std::string& text) {
    VariantList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    return list;
}

CombinedVariant joined(const VariantList& list, const std::string& names) {
    VariantList::Joined result = list.join(names);
    EXPECT_TRUE(result.variant.has_value()) << result.error;
    return result.variant.value_or(CombinedVariant());
}

TEST(VariantSkin, ASlotDrawsThePartTheSkinsGiveInTheirOrder) {
    const VariantList list = listOf("5,\n"
                                    "hat\n0,1,6,40,\n0,\n0,\n"
                                    "hood\n0,1,40,41,\n0,\n0,\n"
                                    "trade\n0,2,1,2,2,1,\n0,\n0,\n"
                                    "later\n0,2,6,7,6,8,\n0,\n0,\n"
                                    "back\n0,1,40,6,\n0,\n0,\n");
    struct Case {
        const char* names;
        std::int32_t named;
        std::int32_t drawn;
    };
    const Case cases[] = {
        {"hat", 6, 40},       {"hat", 5, 5}, // a part the skin does not name is drawn as it is
        {"hat+hood", 6, 41},  {"hat+hood", 40, 41},
        {"hood+hat", 6, 40},                   // the hood came first and found no 40 to replace
        {"hood+hat", 40, 41}, {"trade", 1, 2}, // the pairs apply at once: two parts trade places
        {"trade", 2, 1},      {"trade+trade", 1, 1},
        {"later", 6, 8}, // of two pairs for one part the later is used
        {"hat+back", 6, 6},   {"hat+back", 40, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.names) + " part " + std::to_string(c.named));
        EXPECT_EQ(joined(list, c.names).partDrawn(c.named), c.drawn);
    }

    // A sprite under a skin names the parts drawn in every slot in use, and only those.
    Sprite sprite;
    sprite.setPartCount(3);
    for (std::size_t i = 0; i < Sprite::maxParts; ++i) {
        sprite.setPartId(i, 6);
    }
    sprite.setPartId(1, 1);
    joined(list, "hat+trade").applySkin(sprite);
    EXPECT_EQ((std::vector<std::int32_t>(sprite.getPartIds(), sprite.getPartIds() + 4)),
              (std::vector<std::int32_t>{40, 2, 40, 6}));
}

// A 3x2 cell of the sheet per part, laid side by side: part 1 from x 0, part 2 from x 3.
constexpr int cellWidth = 3;
constexpr int cellHeight = 2;

struct Colours {
    int dark = makecol(0x60, 0x10, 0x10);
    int middle = makecol(0x80, 0x28, 0x18);
    int light = makecol(0xa0, 0x30, 0x20);
    int other = makecol(0x11, 0x22, 0x33);
    int mask = makecol(255, 0, 255);
    int background = makecol(1, 2, 3);
};

// Both cells hold the ramp's three shades, the mask colour and a colour of no pair.
Bitmap rampSheet(const Colours& c) {
    Bitmap sheet(test::makeBitmap(2 * cellWidth, cellHeight, c.mask));
    for (int left : {0, cellWidth}) {
        putpixel(sheet.get(), left + 0, 0, c.dark);
        putpixel(sheet.get(), left + 1, 0, c.middle);
        putpixel(sheet.get(), left + 2, 0, c.light);
        putpixel(sheet.get(), left + 0, 1, c.other);
        // (1, 1) and (2, 1) stay the mask colour.
    }
    return sheet;
}

// Parts 1 and 2 side by side: part 1 is the root, part 2 right of it.
Figure twoParts(BITMAP* sheet) {
    return Figure(
        {Figure::Piece{sheet, SheetCell{0, 0, cellWidth, cellHeight}, 0, 0, 1},
         Figure::Piece{sheet, SheetCell{cellWidth, 0, cellWidth, cellHeight}, 2 * cellWidth, 0, 2}});
}

// The figure drawn over the background colour, from figure point (0, 0).
Bitmap drawn(const Figure& figure, int left, int width, int height, int background) {
    Bitmap target(test::makeBitmap(width, height, background));
    figure.draw(target.get(), left, 0);
    return target;
}

TEST(VariantRecolour, ARampIsMappedExactlyOnTheListedPartsAndTheMaskIsKept) {
    const Colours c;
    const Bitmap sheet = rampSheet(c);
    const VariantList list = listOf("4,\n"
                                    "red\n0,0,\n3,\n#601010 #102060\n#802818 #183090\n#a03020 #2040c0\n1,1,\n"
                                    "all\n0,0,\n1,\n#601010 #ffffff\n0,\n"
                                    "trade\n0,0,\n2,\n#601010 #a03020\n#a03020 #601010\n0,\n"
                                    "hide\n0,0,\n2,\n#802818 #ff00ff\n#ff00ff #000000\n0,\n");
    const int blue1 = makecol(0x10, 0x20, 0x60);
    const int blue2 = makecol(0x18, 0x30, 0x90);
    const int blue3 = makecol(0x20, 0x40, 0xc0);
    const int white = makecol(255, 255, 255);
    // Each cell's pixels as drawn at twice their size, read at the top-left of each drawn pixel:
    // the top row, then the bottom row's first pixel and its mask pixel.
    struct Case {
        const char* names;
        std::array<int, 5> part1;
        std::array<int, 5> part2;
    };
    const Case cases[] = {
        {"red",
         {blue1, blue2, blue3, c.other, c.background},
         {c.dark, c.middle, c.light, c.other, c.background}},
        {"all",
         {white, c.middle, c.light, c.other, c.background},
         {white, c.middle, c.light, c.other, c.background}},
        // The pairs apply at once: two shades trade places.
        {"trade",
         {c.light, c.middle, c.dark, c.other, c.background},
         {c.light, c.middle, c.dark, c.other, c.background}},
        // In order: the red ramp's dark blue is not a colour of `all`, which finds no dark red left.
        {"red+all",
         {blue1, blue2, blue3, c.other, c.background},
         {white, c.middle, c.light, c.other, c.background}},
        {"all+red",
         {white, blue2, blue3, c.other, c.background},
         {white, c.middle, c.light, c.other, c.background}},
        // A colour drawn as the mask is left out, and no pair for the mask colour turns the
        // transparent pixels opaque.
        {"hide",
         {c.dark, c.background, c.light, c.other, c.background},
         {c.dark, c.background, c.light, c.other, c.background}},
        {"hide+hide",
         {c.dark, c.background, c.light, c.other, c.background},
         {c.dark, c.background, c.light, c.other, c.background}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.names);
        VariantPictures pictures(joined(list, k.names));
        const Figure figure = pictures.figureOf(twoParts(sheet.get()));
        const Bitmap picture = drawn(figure, 0, 4 * cellWidth, 2 * cellHeight, c.background);
        for (int part = 0; part < 2; ++part) {
            const std::array<int, 5>& expected = part == 0 ? k.part1 : k.part2;
            const int left = part * 2 * cellWidth;
            const std::array<int, 5> shown{
                getpixel(picture.get(), left + 0, 0), getpixel(picture.get(), left + 2, 0),
                getpixel(picture.get(), left + 4, 0), getpixel(picture.get(), left + 0, 2),
                getpixel(picture.get(), left + 2, 2)};
            EXPECT_EQ(shown, expected) << "part " << part + 1;
        }
    }
    // The recolour is of a copy: the sheet keeps its pixels.
    EXPECT_EQ(getpixel(sheet.get(), 0, 0), c.dark);
    EXPECT_EQ(getpixel(sheet.get(), 1, 1), c.mask);
}

TEST(VariantRecolour, EachPictureIsMadeOncePerVariant) {
    const Colours c;
    const Bitmap sheet = rampSheet(c);
    const VariantList list = listOf("2,\nred\n0,0,\n1,\n#601010 #102060\n1,1,\nnone\n0,0,\n0,\n0,\n");
    VariantPictures red(joined(list, "red"));
    const Figure first = red.figureOf(twoParts(sheet.get()));
    // Part 1 is recoloured into a picture of its own; part 2, which the colours are not for, is
    // drawn from the sheet.
    EXPECT_EQ(red.picturesMade(), 1u);
    EXPECT_NE(first.pieces()[0].sheet, sheet.get());
    EXPECT_EQ(first.pieces()[1].sheet, sheet.get());
    // Every later frame with the same cell draws the same picture.
    const Figure again = red.figureOf(twoParts(sheet.get()));
    EXPECT_EQ(red.picturesMade(), 1u);
    EXPECT_EQ(again.pieces()[0].sheet, first.pieces()[0].sheet);
    VariantPictures none(joined(list, "none"));
    EXPECT_EQ(none.figureOf(twoParts(sheet.get())).pieces()[0].sheet, sheet.get());
    EXPECT_EQ(none.picturesMade(), 0u);
}

// An L of three colours in a 2x2 cell (the fourth pixel the mask) as the root, and a 1x1 part to
// its lower right, out of line: what a mirror swaps is seen in both the pixels and the places.
TEST(VariantMirror, TheFigureAndItsPivotFlipLeftToRight) {
    const int a = makecol(200, 0, 0);
    const int b = makecol(0, 200, 0);
    const int d = makecol(0, 0, 200);
    const int e = makecol(90, 90, 90);
    const int mask = makecol(255, 0, 255);
    const int background = makecol(1, 2, 3);
    Bitmap sheet(test::makeBitmap(3, 2, mask));
    putpixel(sheet.get(), 0, 0, a);
    putpixel(sheet.get(), 1, 0, b);
    putpixel(sheet.get(), 0, 1, d);
    putpixel(sheet.get(), 2, 0, e);
    const Figure plain({Figure::Piece{sheet.get(), SheetCell{0, 0, 2, 2}, 0, 0, 1},
                        Figure::Piece{sheet.get(), SheetCell{2, 0, 1, 1}, 5, 3, 2}});
    const Figure::Box bounds = plain.bounds(); // 7x5 from (0, 0)
    ASSERT_EQ(bounds, (Figure::Box{0, 0, 7, 5}));

    const VariantList list = listOf("2,\nleft\n1,0,\n0,\n0,\nodd\n-3,0,\n0,\n0,\n");
    for (const char* names : {"left", "odd"}) {
        SCOPED_TRACE(names);
        VariantPictures mirrored(joined(list, names));
        const Figure flipped = mirrored.figureOf(plain);
        // Flipped about x = 0: the bounds too.
        ASSERT_EQ(flipped.bounds(), bounds.mirrored());
        ASSERT_EQ(flipped.bounds(), (Figure::Box{-7, 0, 7, 5}));
        const Bitmap before = drawn(plain, bounds.x, bounds.width, bounds.height, background);
        const Bitmap after = drawn(flipped, flipped.bounds().x, bounds.width, bounds.height, background);
        for (int y = 0; y < bounds.height; ++y) {
            for (int x = 0; x < bounds.width; ++x) {
                ASSERT_EQ(getpixel(after.get(), bounds.width - 1 - x, y), getpixel(before.get(), x, y))
                    << "at " << x << "," << y;
            }
        }
        // The root's green pixel, right of its red at (0, 0) to (1, 1), is now left of it.
        EXPECT_EQ(getpixel(after.get(), 4, 0), b);
        EXPECT_EQ(getpixel(after.get(), 6, 0), a);
        EXPECT_EQ(getpixel(after.get(), 6, 2), d);
        EXPECT_EQ(getpixel(after.get(), 4, 2), background);
    }
    // Recoloured and mirrored at once: the red pixel is white, where the mirror puts it.
    const VariantList bright = listOf("1,\nbright\n1,0,\n1,\n#c80000 #ffffff\n0,\n");
    VariantPictures both(joined(bright, "bright"));
    const Bitmap brightened =
        drawn(both.figureOf(plain), -bounds.width, bounds.width, bounds.height, background);
    EXPECT_EQ(getpixel(brightened.get(), 6, 0), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(brightened.get(), 4, 0), b);
    EXPECT_EQ(getpixel(brightened.get(), 4, 2), background);

    // Two mirrors give the figure as it was.
    VariantPictures twice(joined(list, "left+odd"));
    EXPECT_FALSE(twice.variant().mirrors());
    EXPECT_EQ(twice.figureOf(plain).bounds(), bounds);

    // The pivot stands where it stood on the figure, on the other side: for every mode, its place
    // on the flipped bounds is the mirror of its place on the plain ones.
    const Figure::Box flippedBounds = bounds.mirrored();
    for (const Pivot& pivot : {Pivot{Pivot::Mode::root}, Pivot{Pivot::Mode::feet}, Pivot{Pivot::Mode::center},
                               Pivot{Pivot::Mode::point, 3, -4}, Pivot{Pivot::Mode::point, -32768, 7}}) {
        SCOPED_TRACE(pivot.text());
        const Pivot other = pivot.mirrored();
        EXPECT_EQ(other.pointX(flippedBounds.x, flippedBounds.width), -pivot.pointX(bounds.x, bounds.width));
        EXPECT_EQ(other.pointY(flippedBounds.y, flippedBounds.height), pivot.pointY(bounds.y, bounds.height));
        EXPECT_EQ(other.mirrored(), pivot);
    }
    EXPECT_EQ(Pivot(Pivot::Mode::point, 3, -4).mirrored(), (Pivot{Pivot::Mode::point, -3, -4}));
}

// A variant's skin and colours through the figure of an assembled sprite: the part drawn is the
// one the skin gives, and its colours are those listed for the part drawn.
TEST(VariantFigure, TheSkinChoosesThePartsWhoseColoursApply) {
    const Colours c;
    Bitmap sheetBitmap = rampSheet(c);
    std::array<DATAFILE, 2> sheets{DATAFILE{sheetBitmap.get(), DAT_BITMAP, 0, nullptr},
                                   DATAFILE{nullptr, DAT_END, 0, nullptr}};
    SpritePartList catalogue;
    for (const auto& [id, column] : {std::pair{1, 0}, std::pair{2, 1}}) {
        SpritePart part;
        part.setId(id);
        part.setColumn(static_cast<std::uint16_t>(column));
        part.setRow(0);
        part.setWidth(cellWidth);
        part.setHeight(cellHeight);
        part.setSheetIndex(0);
        catalogue.append(part);
    }
    Sprite sprite;
    sprite.setPartCount(1);
    sprite.setPartId(0, 1);
    const VariantList list = listOf("1,\nskin\n0,1,1,2,\n1,\n#601010 #ffffff\n1,2,\n");
    const CombinedVariant skin = joined(list, "skin");
    skin.applySkin(sprite);
    sprite.assembleQuietly(catalogue);
    VariantPictures pictures(skin);
    const Figure figure = pictures.figureOf(Figure::of(sprite, sheets.data()));
    ASSERT_EQ(figure.pieces().size(), 1u);
    EXPECT_EQ(figure.pieces()[0].partId, 2);
    const Bitmap picture = drawn(figure, 0, 2 * cellWidth, 2 * cellHeight, c.background);
    EXPECT_EQ(getpixel(picture.get(), 0, 0), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(picture.get(), 2, 0), c.middle);
}

} // namespace
} // namespace partsprite
