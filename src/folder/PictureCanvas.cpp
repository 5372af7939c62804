/*
 * Builds a 24-bit Allegro bitmap for a decoded picture, cleared to black, after check has refused
 * sizes that are empty, negative or beyond the limits. Pixels outside the bitmap are dropped.
 * Pixels with alpha below 128 are written as 255,0,255, Allegro's mask colour for truecolour
 * bitmaps. putRow writes a whole row straight to its line rather than pixel by pixel.
 */
#include "folder/PictureCanvas.h"

#include "folder/PictureRefusal.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace partsprite {

namespace {

// Alpha 128 and above counts as opaque: 127 is masked, 128 is drawn.
constexpr int opaqueFrom = 128;

} // namespace

void PictureCanvas::check(long long width, long long height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0) {
        throw PictureRefusal("it is " + size + " pixels: a picture must hold at least one");
    }
    // The product is formed only after both sides have passed the side limit.
    if (width > mostSide || height > mostSide || width * height > mostPixels) {
        throw PictureRefusal("it is " + size + " pixels: a picture may hold at most " +
                             std::to_string(mostPixels) + " (4096x4096) and be at most " +
                             std::to_string(mostSide) + " wide or tall");
    }
}

PictureCanvas::PictureCanvas(long long width, long long height) {
    // Checked again here, so a canvas is never made at a size that check would refuse, even if a
    // caller skipped the call.
    check(width, height);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    bitmap.reset(create_bitmap_ex(24, static_cast<int>(width), static_cast<int>(height)));
    if (bitmap == nullptr) {
        throw PictureRefusal("there is no memory for its " + size + " pixels");
    }
    clear_to_color(bitmap.get(), makecol24(0, 0, 0));
}

void PictureCanvas::put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x >= 0 && y >= 0 && x < bitmap->w && y < bitmap->h) {
        _putpixel24(bitmap.get(), x, y, makecol24(r, g, b));
    }
}

void PictureCanvas::put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha) {
    if (alpha < opaqueFrom) {
        put(x, y, 255, 0, 255);
    } else {
        put(x, y, r, g, b);
    }
}

void PictureCanvas::putRow(int y, std::span<const std::uint8_t> pixels, int channels) {
    if (y < 0 || y >= bitmap->h || (channels != 3 && channels != 4)) {
        return;
    }
    const auto step = static_cast<std::size_t>(channels);
    // Writes as many pixels as both the span and the width allow: 10 bytes of 3 channels give 3
    // pixels, and a longer row is cut at the bitmap's width.
    const std::size_t count = std::min(pixels.size() / step, static_cast<std::size_t>(bitmap->w));
    const int mask = makecol24(255, 0, 255);
    // The line is looked up once rather than for every pixel as _putpixel24 does, which cost a
    // large picture more than its decoding.
    BITMAP* target = bitmap.get();
    bmp_select(target);
    // bmp_select, bmp_write_line and bmp_unwrite_line bracket the direct writes as Allegro
    // requires, and each pixel lies 3 bytes on from the one before.
    const uintptr_t line = bmp_write_line(target, y);
    const std::uint8_t* p = pixels.data();
    for (std::size_t x = 0; x < count; ++x, p += step) {
        // Only rows of 4 channels carry alpha, so rows of 3 channels are drawn in full.
        const bool masked = step == 4 && p[3] < opaqueFrom;
        bmp_write24(line + x * 3, masked ? mask : makecol24(p[0], p[1], p[2]));
    }
    bmp_unwrite_line(target);
}

} // namespace partsprite
