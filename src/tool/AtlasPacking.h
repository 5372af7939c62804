#pragma once

#include <cstddef>
#include <vector>

namespace partsprite {

/// Places rectangles side by side on pages no larger than a limit, filling one page before the
/// next is begun, with a gap of `padding` pixels between any two and along each page's left and
/// top edges (and its right and bottom ones, which the page is cut to), and `extrude` pixels
/// kept free around each rectangle for its edges repeated outward.
class AtlasPacking {
public:
    /// The largest page side that engines load everywhere.
    static constexpr int largestSide = 4096;

    struct Size {
        int width = 0;
        int height = 0;
    };

    struct Options {
        int padding = 0;
        /// Pixels around each rectangle that its edge pixels are repeated into; the padding lies
        /// beyond them.
        int extrude = 0;
        /// The most pixels of a page on each side.
        int largest = largestSide;
        /// Every page's sides powers of two (some engines and older graphics cards need them),
        /// rather than cut to what the page holds.
        bool powerOfTwo = false;
    };

    struct Place {
        std::size_t page = 0;
        /// The rectangle's top-left corner in its page, inside its extruded edge.
        int x = 0;
        int y = 0;
    };

    struct Page {
        int width = 0;
        int height = 0;
    };

    struct Result {
        /// Every rectangle placed; false only when one is larger than a page can hold.
        bool fitted = false;
        /// The first rectangle a page cannot hold, when not fitted.
        std::size_t tooLarge = 0;
        /// The pages in order, every one but the last as full as the packer makes it, each about
        /// square (or of power-of-two sides).
        std::vector<Page> pages;
        /// One place per size, in order of the sizes.
        std::vector<Place> places;
    };

    /// Packs `sizes` (each at least 1x1) onto as few pages as it can, the last page (the only one,
    /// when they all fit one) about as small a square as holds what goes on it. Time about
    /// proportional to the rectangles times the skyline's width, a few tries per page.
    static Result pack(const std::vector<Size>& sizes, const Options& options);
};

} // namespace partsprite
