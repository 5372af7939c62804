#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace partsprite::test {

/// A PNG read whole as 8-bit RGBA, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const {
        return rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4;
    }
};

/// The PNG at `path`; a failure of the test and an empty image when it cannot be read.
RgbaImage readPng(const std::filesystem::path& path);

/// A rectangle in pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

/// Expects region `frame` of `atlas` to be the part `trim` of an untrimmed frame `width` x `height`
/// (pixels of the atlas's scale) that shows `figure`, the sprite as `render --figure` drew it (its
/// figure's bounds, transparent where nothing is drawn), whose top-left corner lies `offsetX`,
/// `offsetY` figure pixels (the program's, twice those of scale 1) right of and below the frame's:
/// pixel for pixel the figure's at every other pixel at scale 1, opaque only where the figure is,
/// nothing of the figure outside `trim`, and `trim` no larger than what was drawn.
void expectFrameOfFigure(const RgbaImage& atlas, PixelRect frame, PixelRect trim, int width, int height,
                         const RgbaImage& figure, int offsetX, int offsetY, int scale);

/// Whether regions `a` and `b` of `atlas` are of one size and hold the same pixels.
bool sameRegion(const RgbaImage& atlas, PixelRect a, PixelRect b);

} // namespace partsprite::test
