/*
 * Turns a sprite's assembled slots into figure-space pieces and then measures or draws them. `of`
 * walks the slots in order and sums each later slot's offsets into a running position from the
 * root's (0, 0). It cuts each slot's cell from its sheet and keeps only slots whose cell has a
 * source bitmap. Both `bounds` and `draw` take each piece's rectangle from `Piece::box`, so the
 * measured area and the drawn area always agree.
 */
#include "scene/Figure.h"

#include "sprite/Sprite.h"

#include <algorithm>
#include <ostream>

namespace partsprite {

// Empty boxes are passed over first, so a default Box at (0, 0) does not stretch the union:
// uniting {} with {5, 5, 2, 2} gives {5, 5, 2, 2}, not {0, 0, 7, 7}.
Figure::Box Figure::Box::unite(Box a, Box b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    // Size runs from the nearer left and top to the farther right and bottom: {0, 0, 4, 4} with
    // {2, -3, 4, 4} gives left 0, top -3, width 6, height 7.
    return Box{left, top, std::max(a.x + a.width, b.x + b.width) - left,
               std::max(a.y + a.height, b.y + b.height) - top};
}

Figure::Box Figure::Piece::box() const {
    // Cells that draw fit an int twice over (SheetCell checks it), and sheets are far smaller.
    return Box{x, y, 2 * static_cast<int>(cell.width), 2 * static_cast<int>(cell.height)};
}

Figure Figure::of(const Sprite& sprite, const DATAFILE* sheets) {
    Figure figure;
    // At most Sprite::maxParts slots are read, whatever count the sprite reports.
    const std::size_t inUse = std::min(sprite.getPartCount(), Sprite::maxParts);
    // Ten offsets of at most 32768 each stay far inside an int.
    int x = 0;
    int y = 0;
    for (std::size_t i = 0; i < inUse; ++i) {
        const SpritePart& part = *sprite.getPart(i);
        // The root's own offset is skipped so the root stays at (0, 0).
        if (i > 0) {
            x += part.getXOffset();
            y += part.getYOffset();
        }
        const int width = part.getWidth();
        const int height = part.getHeight();
        // The products are taken in 64 bits so that column times width cannot overflow an int.
        const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * width,
                             static_cast<std::int64_t>(part.getRow()) * height, width, height};
        // A slot without a source still moved x and y above, so the slots after it keep their
        // place.
        if (BITMAP* sheet = cell.sourceFor(sheets, part.getSheetIndex(), depth)) {
            figure.parts.push_back({sheet, cell, x, y, part.getId()});
        }
    }
    return figure;
}

Figure::Box Figure::bounds() const {
    Box all;
    for (const Piece& piece : parts) {
        all = Box::unite(all, piece.box());
    }
    return all;
}

void Figure::draw(BITMAP* target, int left, int top) const {
    for (const Piece& piece : parts) {
        const Box at = piece.box();
        masked_stretch_blit(piece.sheet, target, static_cast<int>(piece.cell.x),
                            static_cast<int>(piece.cell.y), static_cast<int>(piece.cell.width),
                            static_cast<int>(piece.cell.height), at.x - left, at.y - top, at.width,
                            at.height);
    }
}

void PrintTo(const Figure::Box& box, std::ostream* os) {
    *os << box.width << "x" << box.height << " at (" << box.x << ", " << box.y << ")";
}

} // namespace partsprite
