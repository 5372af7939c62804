/*
 * Test helpers that read PNGs as 8-bit RGBA and check a packed atlas against a reference figure.
 * expectFrameOfFigure walks every pixel of an untrimmed frame. It maps each pixel to the figure by
 * scale and offset, and to the atlas through the frame and trim rectangles. Opacity and colour
 * must agree, and the trim must be tight. sameRegion compares two atlas rectangles byte for byte.
 */
#include "tool/AtlasCheck.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <sstream>

namespace partsprite::test {

RgbaImage readPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbaImage result;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << "cannot read " << path << ": " << image.message;
        return result;
    }
    // Set after the header is read and before decoding, so libpng converts any input to 4 bytes a
    // pixel, which the buffer size and RgbaImage::at rely on.
    image.format = PNG_FORMAT_RGBA;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng pack the rows top to bottom. On a decode failure the
    // half-filled buffer is discarded for an empty image.
    if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
        return RgbaImage{};
    }
    return result;
}

namespace {

// Compares red, green and blue only; callers check alpha separately.
bool sameColour(const std::uint8_t* a, const std::uint8_t* b) {
    return std::memcmp(a, b, 3) == 0;
}

bool opaqueAt(const RgbaImage& atlas, int x, int y) {
    return atlas.at(x, y)[3] == 255;
}

} // namespace

void expectFrameOfFigure(const RgbaImage& atlas, PixelRect frame, PixelRect trim, int width, int height,
                         const RgbaImage& figure, int offsetX, int offsetY, int scale) {
    // ASSERT_ returns from this function on failure, so the pixel loop below never indexes outside
    // the atlas or the untrimmed frame.
    ASSERT_EQ(frame.w, trim.w);
    ASSERT_EQ(frame.h, trim.h);
    ASSERT_GE(frame.x, 0);
    ASSERT_GE(frame.y, 0);
    ASSERT_LE(frame.x + frame.w, atlas.width);
    ASSERT_LE(frame.y + frame.h, atlas.height);
    ASSERT_GE(trim.x, 0);
    ASSERT_GE(trim.y, 0);
    ASSERT_LE(trim.x + trim.w, width);
    ASSERT_LE(trim.y + trim.h, height);
    // At scale 1 each frame pixel skips one figure pixel (step 2); at scale 2 it takes every one
    // (step 1).
    const int step = 2 / scale;
    // The figure's pixel that a pixel of the untrimmed frame shows, or null past its picture.
    const auto figureAt = [&](int x, int y) -> const std::uint8_t* {
        // For example, at scale 1 with offsetX 2, frame column 3 shows figure column 3*2-2 = 4.
        const int fx = x * step - offsetX;
        const int fy = y * step - offsetY;
        return fx >= 0 && fy >= 0 && fx < figure.width && fy < figure.height ? figure.at(fx, fy) : nullptr;
    };
    long wrong = 0;
    std::ostringstream first;
    // Counts every mismatch but keeps the description of only the first.
    const auto report = [&](int x, int y, const char* what) {
        if (wrong++ == 0) {
            first << what << " at (" << x << ", " << y << ") of the untrimmed frame";
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* shown = figureAt(x, y);
            const bool drawn = shown != nullptr && shown[3] == 255;
            const bool inside = x >= trim.x && x < trim.x + trim.w && y >= trim.y && y < trim.y + trim.h;
            if (!inside) {
                if (drawn) {
                    report(x, y, "a drawn pixel outside the trim");
                }
                continue;
            }
            // Frame-local (x, y) shifts by the trim's corner onto the frame's place in the atlas.
            const std::uint8_t* pixel = atlas.at(frame.x + x - trim.x, frame.y + y - trim.y);
            // Partial alpha is caught first, since the checks after it assume alpha is 0 or 255.
            if (pixel[3] != 0 && pixel[3] != 255) {
                report(x, y, "a pixel neither opaque nor transparent");
            } else if (drawn != (pixel[3] == 255)) {
                report(x, y,
                       drawn ? "a transparent pixel where the figure drew"
                             : "an opaque pixel the figure lacks");
            } else if (drawn && !sameColour(pixel, shown)) {
                report(x, y, "an opaque pixel of another colour than the figure's");
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first: " << first.str();
    // A tight trim has an opaque pixel on each of its four edges; a trim of the whole frame is
    // exempt, since nothing was cut away.
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    for (int x = 0; x < frame.w; ++x) {
        top = top || opaqueAt(atlas, frame.x + x, frame.y);
        bottom = bottom || opaqueAt(atlas, frame.x + x, frame.y + frame.h - 1);
    }
    for (int y = 0; y < frame.h; ++y) {
        left = left || opaqueAt(atlas, frame.x, frame.y + y);
        right = right || opaqueAt(atlas, frame.x + frame.w - 1, frame.y + y);
    }
    const bool whole = trim.x == 0 && trim.y == 0 && trim.w == width && trim.h == height;
    EXPECT_TRUE(whole || (top && bottom && left && right)) << "the trim leaves transparent edges";
}

// Regions of different size never match. Equal ones are compared row by row, each row w*4
// contiguous bytes, so a zero height matches.
bool sameRegion(const RgbaImage& atlas, PixelRect a, PixelRect b) {
    if (a.w != b.w || a.h != b.h) {
        return false;
    }
    for (int y = 0; y < a.h; ++y) {
        if (std::memcmp(atlas.at(a.x, a.y + y), atlas.at(b.x, b.y + y), static_cast<std::size_t>(a.w) * 4) !=
            0) {
            return false;
        }
    }
    return true;
}

} // namespace partsprite::test
