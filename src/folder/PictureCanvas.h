#pragma once

#include "platform/BitmapDeleter.h"

#include <allegro.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace partsprite {

/// The 24-bit bitmap a decoder fills. Its size is checked against the limits before anything is
/// allocated, so a header that claims billions of pixels costs nothing; a pixel put outside it is
/// dropped, so no decoder's slip can write past the bitmap.
class PictureCanvas {
public:
    /// The widest and tallest picture taken, in pixels.
    static constexpr long long mostSide = 16384;
    /// The most pixels a picture may hold: 4096x4096. A datafile whose background is this size of
    /// noise, the worst for its packing, takes `check` about 1.6 s of processor time (its walk, the
    /// trial load in a child and the load, which the program does alike at its start): well
    /// within the 10 s they allow the trial, also on a machine so busy that it took 7 s to wait.
    static constexpr long long mostPixels = 4096LL * 4096LL;

    /// Throws PictureRefusal when `width` or `height` is not positive or past the limits, or when
    /// there is no memory for the bitmap. Its pixels start black.
    PictureCanvas(long long width, long long height);
    /// Throws PictureRefusal, as the constructor does, when `width` by `height` is no picture that is
    /// taken: for a decoder to call before it reads or allocates anything the size decides.
    static void check(long long width, long long height);

    int width() const { return bitmap->w; }
    int height() const { return bitmap->h; }
    void put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void put(int x, int y, const std::array<std::uint8_t, 3>& colour) {
        put(x, y, colour[0], colour[1], colour[2]);
    }
    /// Alpha below 128 puts the mask colour (255, 0, 255), which the program does not draw.
    void put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha);
    /// Puts row `y` from `pixels` of `channels` bytes each (3: red, green, blue; 4: and alpha, as
    /// the put above takes it), from its left edge: as many pixels as both the row and `pixels`
    /// hold, none when `y` is outside. As `put` for each pixel, at a fraction of its cost.
    void putRow(int y, std::span<const std::uint8_t> pixels, int channels);
    /// The filled bitmap; the canvas is empty after.
    std::unique_ptr<BITMAP, BitmapDeleter> take() { return std::move(bitmap); }

private:
    std::unique_ptr<BITMAP, BitmapDeleter> bitmap;
};

} // namespace partsprite
