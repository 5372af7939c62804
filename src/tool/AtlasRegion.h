#pragma once

#include "tool/AtlasRect.h"

#include <cstdint>
#include <iosfwd>

namespace partsprite {

/// One picture of the atlas: what it shows, the part of its frame that was kept, where that
/// stands in the atlas and where the root part stands. Several frames may show one region.
struct AtlasRegion {
    /// The sprite drawn, as the program draws it at start; with `swapPicture` 0 or more, that
    /// picture of the program's part swap of it instead.
    std::int32_t spriteId = 0;
    int swapPicture = -1;
    /// The part of the (scaled) source frame that was kept: all of it when untrimmed.
    AtlasRect trim;
    /// The top-left corner of the kept part in the atlas picture.
    int x = 0;
    int y = 0;
    /// Where the root part stands, as a fraction of the source frame's width and height: one
    /// point at which the frames of a figure line up, the same at either scale.
    double pivotX = 0.0;
    double pivotY = 0.0;

    /// The kept part's rectangle in the atlas picture.
    AtlasRect inAtlas() const { return {x, y, trim.width, trim.height}; }

    bool operator==(const AtlasRegion&) const = default;
};

void PrintTo(const AtlasRegion& region, std::ostream* os);

} // namespace partsprite
