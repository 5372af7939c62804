#pragma once

#include <allegro.h>

#include <cstdint>

namespace partsprite {

/// A rectangle of a sheet bitmap in sheet pixels, as parts and entities cut their pictures.
/// Wide integers, so that products of 16- or 32-bit cell fields never wrap before the check.
struct SheetCell {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;

    /// The bitmap of entry `index` of `sheets` when this cell can be blitted from it onto
    /// `target` at double size: the entry exists and is a bitmap of `target`'s colour depth, the
    /// cell is not empty and lies wholly inside it, and twice its size fits an int. Null otherwise,
    /// since the library clips the destination of a blit but not its source.
    BITMAP* sourceIn(const DATAFILE* sheets, std::int64_t index, BITMAP* target) const;
    /// As `sourceIn`, for a target of colour depth `depth` (bits per pixel) that is not made yet.
    BITMAP* sourceFor(const DATAFILE* sheets, std::int64_t index, int depth) const;
};

} // namespace partsprite
