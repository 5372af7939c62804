// A decoder's rows land on the canvas as its pixels one by one would: from the left edge, cut at
// the canvas's width and never into the next line, dropped outside its height, alpha below 128 as
// the mask colour, and every pixel that no row reached left black.
#include "folder/PictureCanvas.h"

#include "platform/BitmapDeleter.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

void PrintTo(const Rgb& c, std::ostream* out) {
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr int width = 3;
constexpr int height = 2;
const Rgb black{0, 0, 0};
const Rgb mask{255, 0, 255};

// Every pixel of the canvas, the top row first.
std::vector<Rgb> pixelsOf(PictureCanvas& canvas) {
    const std::unique_ptr<BITMAP, BitmapDeleter> bitmap = canvas.take();
    std::vector<Rgb> pixels;
    for (int y = 0; y < bitmap->h; ++y) {
        for (int x = 0; x < bitmap->w; ++x) {
            const int c = getpixel(bitmap.get(), x, y);
            pixels.push_back({getr24(c), getg24(c), getb24(c)});
        }
    }
    return pixels;
}

TEST(PictureCanvasTest, RowsLandAsTheirPixelsWouldAndNeverPastTheCanvas) {
    const Rgb a{10, 20, 30};
    const Rgb b{40, 50, 60};
    const Rgb c{70, 80, 90};
    const struct {
        const char* name;
        int y;
        int channels;
        Bytes row;
        std::vector<Rgb> expected;
    } cases[] = {
        {"a whole row", 1, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {black, black, black, a, b, c}},
        // Were the row not cut at the width, its last two pixels would begin the next line.
        {"a row longer than the canvas",
         0,
         3,
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6},
         {a, b, c, black, black, black}},
        {"a row shorter than the canvas", 0, 3, {10, 20, 30, 40, 50, 60}, {a, b, black, black, black, black}},
        {"a row ending inside a pixel", 0, 3, {10, 20, 30, 40, 50}, {a, black, black, black, black, black}},
        {"alpha either side of half",
         1,
         4,
         {10, 20, 30, 0, 40, 50, 60, 127, 70, 80, 90, 128},
         {black, black, black, mask, mask, c}},
        {"a row above the canvas", -1, 3, {10, 20, 30}, {black, black, black, black, black, black}},
        {"a row below the canvas", height, 3, {10, 20, 30}, {black, black, black, black, black, black}},
        {"pixels of no kind that is put", 0, 2, {10, 20, 30, 40}, {black, black, black, black, black, black}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        PictureCanvas canvas(width, height);
        canvas.putRow(each.y, each.row, each.channels);
        EXPECT_EQ(pixelsOf(canvas), each.expected);
    }
}

} // namespace
} // namespace partsprite
