#pragma once

#include "tool/AtlasRect.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace partsprite {

/// Pixels stored once in the atlas: what they show, the area of the figure they keep and where they
/// stand in which page. Several frames may show one region.
struct AtlasRegion {
    /// The sprite drawn; with `swapPicture` 0 or more, that picture of the program's part swap of
    /// it instead.
    std::int32_t spriteId = 0;
    int swapPicture = -1;
    /// The variant drawn, an index in the model's variants; -1 for the sprite as the folder has it.
    int variant = -1;
    /// The area of the drawing kept, in the pixels of the atlas's scale, in the coordinates every
    /// frame's `source` and pivot use.
    AtlasRect box;
    /// The page it stands in, an index in the model's pages, and its top-left corner there.
    std::size_t page = 0;
    int x = 0;
    int y = 0;

    /// The kept area's rectangle in its page.
    AtlasRect inAtlas() const { return {x, y, box.width, box.height}; }

    bool operator==(const AtlasRegion&) const = default;
};

void PrintTo(const AtlasRegion& region, std::ostream* os);

} // namespace partsprite
