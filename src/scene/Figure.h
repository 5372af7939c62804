#pragma once

#include "sprite/SheetCell.h"

#include <allegro.h>

#include <cstdint>
#include <iosfwd>
#include <utility>
#include <vector>

namespace partsprite {

class Sprite;

/// A sprite in figure space, free of the program's screen: every slot that draws, at the place its
/// chain of offsets gives it from the root part's top-left corner at (0, 0), in the program's
/// pixels (parts at twice their cell size), y down. Each offset is the low 16 bits that assembly
/// keeps, read as signed as the program reads it, and the chain is summed in plain ints, so a part
/// above or left of the root keeps its place where the program's 16-bit screen positions wrap.
class Figure {
public:
    /// A rectangle of figure space: its top-left corner and its size; empty when either is 0.
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        bool empty() const { return width <= 0 || height <= 0; }
        /// The box flipped left to right about the line x = 0, the root part's left edge.
        Box mirrored() const { return Box{-(x + width), y, width, height}; }
        /// The smallest box that holds both; an empty box adds nothing.
        static Box unite(Box a, Box b);
        bool operator==(const Box&) const = default;
    };

    /// A slot's picture: its cell of `sheet` (not owned) drawn at twice its size from (x, y).
    struct Piece {
        BITMAP* sheet = nullptr;
        SheetCell cell;
        int x = 0;
        int y = 0;
        /// The id of the slot's part, whose picture the cell is.
        std::int32_t partId = 0;

        Box box() const;
    };

    /// The pixel depth figures are drawn at, the program's.
    static constexpr int depth = 24;

    Figure() = default;
    /// A figure of `pieces`, drawn in their order.
    explicit Figure(std::vector<Piece> pieces) : parts(std::move(pieces)) {}

    /// The figure of `sprite` as it stands assembled (its slots, not its stored arrays, so that a
    /// sprite the program's swap has changed is drawn as it shows it), its cells cut from `sheets`
    /// (not owned; it must outlive the figure). A slot whose cell the program cannot draw (no such
    /// sheet, a cell leaving it) is left out, as it draws nothing.
    static Figure of(const Sprite& sprite, const DATAFILE* sheets);

    const std::vector<Piece>& pieces() const { return parts; }

    /// The union of the pieces' rectangles, what the author laid out whatever the cells' pixels;
    /// empty when no slot draws.
    Box bounds() const;

    /// Draws the pieces in slot order onto `target` (of `depth` bits), the figure's point (`left`,
    /// `top`) at the target's (0, 0), leaving out the sheets' mask colour, as the program draws.
    /// What falls outside the target is clipped.
    void draw(BITMAP* target, int left, int top) const;

private:
    std::vector<Piece> parts;
};

void PrintTo(const Figure::Box& box, std::ostream* os);

} // namespace partsprite
