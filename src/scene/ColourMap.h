#pragma once

#include "scene/RgbColour.h"

#include <allegro.h>

#include <cstdint>
#include <iosfwd>
#include <utility>
#include <vector>

namespace partsprite {

/// Exact colours to draw in other colours, every other colour kept, and the mask colour always
/// kept: it is what drawing leaves out, and a recolour that turned a transparent pixel opaque would
/// draw the cell's background.
class ColourMap {
public:
    /// Maps `from` to `to` from now on, in place of any earlier pair for `from`; a pair for the
    /// mask colour is ignored.
    void set(RgbColour from, RgbColour to);

    /// The colour `colour` is drawn in.
    RgbColour operator()(RgbColour colour) const;
    /// This map, then `next` on what it gave: the mask colour, once reached, stays.
    ColourMap then(const ColourMap& next) const;
    /// Whether it maps no colour to another.
    bool empty() const { return pairs.empty(); }

    /// Recolours the pixels of `picture` (of any depth; a memory bitmap) in place, each once, so
    /// that pairs can trade colours; the mask colour is untouched.
    void recolour(BITMAP* picture) const;

    /// The pairs that change a colour, by `from` in the order of RgbColour::packed.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& changes() const { return pairs; }

    bool operator==(const ColourMap&) const = default;

private:
    // Sorted by the first, packed colours; a colour mapped to itself is left out. A handful of
    // pairs per variant: a sorted vector is looked up faster than a hash map of them.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
};

void PrintTo(const ColourMap& map, std::ostream* os);

} // namespace partsprite
