/*
 * Composes each image of a decoded GIF onto one running canvas and keeps a copy of the canvas as
 * it stands after each image is drawn, so each stored frame is what a viewer would be showing at
 * that point. Disposal then changes only the canvas the next image is drawn over. The constructor
 * builds every frame up front. The width and height it takes from the GIF's screen are the row
 * stride that at, firstDifference and differingPixels all index by.
 */
#include "tool/ShownFrames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace partsprite::test {

ShownFrames::ShownFrames(const GifFileType* gif) : width(gif->SWidth), height(gif->SHeight) {
    // Every pixel starts as nothing, so a pixel that no image ever covers differs from every drawn
    // colour.
    std::vector<int> canvas(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), nothing);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        GraphicsControlBlock control{};
        // These defaults hold when the image has no control block: no index is transparent and
        // nothing is disposed.
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        // The const_cast is there only because this giflib call takes a non-const file.
        DGifSavedExtensionToGCB(const_cast<GifFileType*>(gif), i, &control);
        // An image's own colour table takes precedence over the screen's; with neither, map stays
        // null and every drawn pixel fails the test below.
        const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        // This is the canvas from before this image was drawn, which DISPOSE_PREVIOUS brings back.
        const std::vector<int> before = canvas;
        // A viewer draws only what falls on the screen.
        for (int y = std::max(desc.Top, 0); y < std::min(desc.Top + desc.Height, height); ++y) {
            for (int x = std::max(desc.Left, 0); x < std::min(desc.Left + desc.Width, width); ++x) {
                // Raster rows are desc.Width wide and counted from the image's own corner; for an
                // image at Left = -2, screen column 0 reads raster column 2.
                const int entry = image.RasterBits[(y - desc.Top) * desc.Width + (x - desc.Left)];
                // A transparent index leaves whatever the earlier images put there showing.
                if (entry == control.TransparentColor) {
                    continue;
                }
                int& shown = canvas[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)];
                if (map == nullptr || entry >= map->ColorCount) {
                    ADD_FAILURE() << "image " << i << " has index " << entry << " at (" << x << ", " << y
                                  << "), outside its colour table";
                    shown = nothing;
                    continue;
                }
                const GifColorType c = map->Colors[entry];
                // Packed with makecol24, so the value compares directly with getpixel on a 24-bit
                // bitmap.
                shown = makecol24(c.Red, c.Green, c.Blue);
            }
        }
        // The frame is stored before disposal, because disposal affects only what the next image
        // is drawn over.
        frames.push_back(canvas);
        // Only the image's own rectangle, clipped to the screen, is cleared.
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            // Browsers clear to transparent rather than to the screen's background colour.
            for (int y = std::max(desc.Top, 0); y < std::min(desc.Top + desc.Height, height); ++y) {
                for (int x = std::max(desc.Left, 0); x < std::min(desc.Left + desc.Width, width); ++x) {
                    canvas[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] = nothing;
                }
            }
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
}

// There is no bounds check: frame must be below count(), and x and y must be inside the screen.
int ShownFrames::at(int frame, int x, int y) const {
    return frames[static_cast<std::size_t>(
        frame)][static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::string ShownFrames::firstDifference(int frame, BITMAP* picture) const {
    // The size is checked first, so at() below only ever indexes inside the frame.
    if (picture->w != width || picture->h != height) {
        return "sizes differ";
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(frame, x, y) != getpixel(picture, x, y)) {
                // Appended piece by piece: GCC 12 at -O3 takes "(" + a temporary string for an
                // overlapping copy (a false -Wrestrict).
                std::string place(1, '(');
                place += std::to_string(x);
                place += ", ";
                place += std::to_string(y);
                place += ')';
                return place;
            }
        }
    }
    return "";
}

long ShownFrames::differingPixels(int frame, BITMAP* picture) const {
    if (picture->w != width || picture->h != height) {
        // Returning -1 keeps a size mismatch apart from a count of zero differing pixels.
        return -1;
    }
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            differing += at(frame, x, y) != getpixel(picture, x, y) ? 1 : 0;
        }
    }
    return differing;
}

} // namespace partsprite::test
