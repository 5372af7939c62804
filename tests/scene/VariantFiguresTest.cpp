// A sprite dressed in a variant's skin, as render and export draw every variant: the slots that the
// skin names show the parts it gives, at the slots' own offsets, chained to the copy's slots, and
// the figure of it takes the variant's colours.

#include "scene/VariantFigures.h"
#include "data/RecordReader.h"
#include "data/SpritePartList.h"
#include "platform/BitmapDeleter.h"
#include "scene/Figure.h"
#include "scene/VariantList.h"
#include "sprite/Sprite.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {
namespace {

SpritePart partOf(std::int32_t id, std::uint16_t column, std::uint16_t width, std::uint16_t x) {
    SpritePart part;
    part.setId(id);
    part.setColumn(column);
    part.setRow(0);
    part.setWidth(width);
    part.setHeight(2);
    part.setSheetIndex(0);
    part.setX(x);
    part.setY(50);
    return part;
}

CombinedVariant variantOf(const std::string& text, const std::string& names) {
    VariantList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    VariantList::Joined joined = list.join(names);
    EXPECT_TRUE(joined.variant.has_value()) << joined.error;
    return joined.variant.value_or(CombinedVariant());
}

TEST(VariantFigures, ADressedSpriteShowsTheSkinsPartsAtItsOwnOffsets) {
    SpritePartList catalogue;
    catalogue.append(partOf(1, 0, 2, 100));
    catalogue.append(partOf(2, 1, 2, 200));
    catalogue.append(partOf(3, 2, 4, 300));
    // Slots 1, 2, 1 at offsets (10, 1) and (-4, 2) from the slot before.
    Sprite sprite;
    sprite.setPartCount(3);
    const std::array<std::int32_t, 3> ids{1, 2, 1};
    const std::array<std::int32_t, 3> dx{0, 10, -4};
    for (std::size_t i = 0; i < 3; ++i) {
        sprite.setPartId(i, ids[i]);
        sprite.setPartXOffset(i, dx[i]);
        sprite.setPartYOffset(i, static_cast<std::int32_t>(i));
    }
    sprite.assembleQuietly(catalogue);
    const std::string list = "4,\n"
                             "wide\n0,1,2,3,\n0,\n0,\n"
                             "root\n0,1,1,3,\n0,\n0,\n"
                             "gone\n0,1,2,99,\n0,\n0,\n"
                             "none\n0,0,\n0,\n0,\n";
    struct Case {
        const char* names;
        std::array<std::int32_t, 3> shown;
        // The slots' screen x, the root's from the catalogue position of the part it shows.
        std::array<int, 3> x;
        std::array<int, 3> width;
    };
    const Case cases[] = {
        {"none", {1, 2, 1}, {100, 110, 106}, {2, 2, 2}},
        {"wide", {1, 3, 1}, {100, 110, 106}, {2, 4, 2}},
        {"root", {3, 2, 3}, {300, 310, 306}, {4, 2, 4}},
        // A part the catalogue lacks is the default part, at the slot's place.
        {"gone", {1, SpritePart().getId(), 1}, {100, 110, 106}, {2, SpritePart().getWidth(), 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        VariantFigures figures(variantOf(list, c.names), catalogue);
        Sprite dressed = figures.dressed(sprite);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            EXPECT_EQ(dressed.getPart(i)->getId(), c.shown[i]);
            EXPECT_EQ(dressed.getPartIds()[i], figures.variant().partDrawn(ids[i]));
            EXPECT_EQ(dressed.getPart(i)->getXOffset(), dx[i]);
            EXPECT_EQ(dressed.getPart(i)->getX(), c.x[i]);
            EXPECT_EQ(dressed.getPart(i)->getY(), 50 + (i == 0 ? 0 : i == 1 ? 1 : 3));
            EXPECT_EQ(dressed.getPart(i)->getWidth(), c.width[i]);
        }
        // The copy's chain is its own: moving the source's root moves none of its slots.
        sprite.getPart(0)->setX(7);
        EXPECT_EQ(dressed.getPart(2)->getX(), c.x[2]);
        sprite.assembleQuietly(catalogue);
        // The sprite given is left as it was.
        EXPECT_EQ(sprite.getPart(1)->getId(), 2);
    }
}

TEST(VariantFigures, TheFigureOfADressedSpriteTakesTheColoursOfThePartsItShows) {
    const int red = makecol(0x60, 0x10, 0x10);
    const int mask = makecol(255, 0, 255);
    std::unique_ptr<BITMAP, BitmapDeleter> sheet(test::makeBitmap(8, 2, mask));
    // Column 0 (part 1) and column 1 (part 2) of 2x2 cells, both red at their top-left pixel.
    putpixel(sheet.get(), 0, 0, red);
    putpixel(sheet.get(), 2, 0, red);
    std::array<DATAFILE, 2> sheets{DATAFILE{sheet.get(), DAT_BITMAP, 0, nullptr},
                                   DATAFILE{nullptr, DAT_END, 0, nullptr}};
    SpritePartList catalogue;
    catalogue.append(partOf(1, 0, 2, 0));
    catalogue.append(partOf(2, 1, 2, 0));
    Sprite sprite;
    sprite.setPartCount(1);
    sprite.setPartId(0, 1);
    sprite.assembleQuietly(catalogue);
    // Part 1 becomes part 2, and the colours are for part 2 alone.
    VariantFigures figures(variantOf("1,\nskin\n1,1,1,2,\n1,\n#601010 #ffffff\n1,2,\n", "skin"), catalogue);
    const Figure figure = figures.figureOf(sprite, sheets.data());
    ASSERT_EQ(figure.pieces().size(), 1u);
    EXPECT_EQ(figure.pieces()[0].partId, 2);
    EXPECT_EQ(figure.bounds(), (Figure::Box{-4, 0, 4, 4}));
    std::unique_ptr<BITMAP, BitmapDeleter> drawn(test::makeBitmap(4, 4, makecol(1, 2, 3)));
    figure.draw(drawn.get(), -4, 0);
    // Mirrored: the white pixel of the cell's left column is at the right.
    EXPECT_EQ(getpixel(drawn.get(), 3, 0), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(drawn.get(), 0, 0), makecol(1, 2, 3));
    // One picture made for every frame that shows the part.
    (void)figures.figureOf(sprite, sheets.data());
    EXPECT_EQ(figures.pictures().picturesMade(), 1u);
}

} // namespace
} // namespace partsprite
