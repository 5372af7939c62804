/*
 * Tests drawWhiteText on a grey memory bitmap. Drawing "M" at (20, 10) must leave some white and
 * some black pixels in the glyph's cell, and the pixels just left of it and just above it grey. A
 * null target must simply return.
 */
#include "platform/ScreenText.h"

#include "platform/BitmapDeleter.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <memory>

namespace partsprite {
namespace {

using test::makeBitmap;

TEST(ScreenText, DrawsWhiteGlyphsOnABlackBoxAtTheCorner) {
    const int grey = makecol(90, 90, 90);
    std::unique_ptr<BITMAP, BitmapDeleter> target(makeBitmap(200, 40, grey));
    drawWhiteText(target.get(), "M", 20, 10);

    int white = 0;
    int black = 0;
    for (int y = 10; y < 10 + text_height(font); ++y) {
        for (int x = 20; x < 20 + text_length(font, "M"); ++x) {
            const int pixel = getpixel(target.get(), x, y);
            white += pixel == makecol(255, 255, 255) ? 1 : 0;
            black += pixel == makecol(0, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
    // Every pixel of the text_height by text_length cell is white or black, so the black box fills
    // the whole cell.
    EXPECT_EQ(white + black, text_height(font) * text_length(font, "M"));
    EXPECT_EQ(getpixel(target.get(), 19, 10), grey);
    EXPECT_EQ(getpixel(target.get(), 20, 9), grey);
}

TEST(ScreenText, NullTargetDrawsNothingAndDoesNotCrash) {
    drawWhiteText(nullptr, "loading", 100, 400);
}

} // namespace
} // namespace partsprite
