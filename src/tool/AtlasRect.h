#pragma once

#include <iosfwd>

namespace partsprite {

/// A rectangle of pixels of an atlas or of one of its frames: its top-left corner and its size.
struct AtlasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const AtlasRect&) const = default;
};

void PrintTo(const AtlasRect& rect, std::ostream* os);

} // namespace partsprite
