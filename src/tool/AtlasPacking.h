#pragma once

#include <cstddef>
#include <vector>

namespace partsprite {

/// Places rectangles side by side in one atlas no larger than a limit, with a gap of `padding`
/// pixels between any two and along the atlas's left and top edges (and its right and bottom ones,
/// which the atlas is cut to).
class AtlasPacking {
public:
    /// The largest atlas side that engines load everywhere.
    static constexpr int largestSide = 4096;

    struct Size {
        int width = 0;
        int height = 0;
    };

    struct Place {
        int x = 0;
        int y = 0;
    };

    struct Result {
        /// Every rectangle placed; `places` then holds one top-left corner per size, in order.
        bool fitted = false;
        /// How many of the sizes the largest atlas holds when not all fit.
        std::size_t fitting = 0;
        /// The atlas cut to what the places use plus the padding.
        int width = 0;
        int height = 0;
        std::vector<Place> places;
    };

    /// Packs `sizes` (each at least 1x1) into the smallest atlas of a power-of-two side that holds
    /// them, at most `largest` on each side, padding 0 or more.
    static Result pack(const std::vector<Size>& sizes, int padding, int largest = largestSide);
};

} // namespace partsprite
