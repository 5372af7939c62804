#include "editor/VariantPreview.h"

#include "sprite/SheetCell.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace partsprite {

VariantPictures& VariantPreview::picturesOf(const Variant& variant, const DATAFILE* data) {
    if (!pictures || !madeFor || !(*madeFor == variant) || madeFrom != data) {
        pictures = std::make_unique<VariantPictures>(CombinedVariant(variant));
        madeFor = variant;
        madeFrom = data;
        ++begun;
    }
    return *pictures;
}

Figure VariantPreview::pieceOf(const SpritePart& part, const Variant& variant, DATAFILE* data, int depth) {
    VariantPictures& made = picturesOf(variant, data);
    const int width = part.getWidth();
    const int height = part.getHeight();
    const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * width,
                         static_cast<std::int64_t>(part.getRow()) * height, width, height};
    BITMAP* sheet = cell.sourceFor(data, part.getSheetIndex(), depth);
    if (sheet == nullptr) {
        return Figure();
    }
    const Figure shown = made.figureOf(Figure({Figure::Piece{sheet, cell, 0, 0, part.getId()}}));
    std::vector<Figure::Piece> pieces = shown.pieces();
    for (Figure::Piece& piece : pieces) {
        // Flipped about x = 0 it lies left of the corner; moved back onto it.
        piece.x = 0;
        piece.y = 0;
    }
    return Figure(std::move(pieces));
}

void VariantPreview::forget() {
    pictures.reset();
    madeFor.reset();
    madeFrom = nullptr;
}

namespace {

// As Figure::of, which cuts the cells of the program's 24-bit sheets only, at the depth the
// editor's window loaded its sheets at (24 or 32 bits).
Figure figureAt(const Sprite& sprite, const DATAFILE* sheets, int depth) {
    std::vector<Figure::Piece> pieces;
    const std::size_t inUse = std::min(sprite.getPartCount(), Sprite::maxParts);
    int x = 0;
    int y = 0;
    for (std::size_t i = 0; i < inUse; ++i) {
        const SpritePart& part = *sprite.getPart(i);
        if (i > 0) {
            x += part.getXOffset();
            y += part.getYOffset();
        }
        const int width = part.getWidth();
        const int height = part.getHeight();
        const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * width,
                             static_cast<std::int64_t>(part.getRow()) * height, width, height};
        if (BITMAP* sheet = cell.sourceFor(sheets, part.getSheetIndex(), depth)) {
            pieces.push_back({sheet, cell, x, y, part.getId()});
        }
    }
    return Figure(std::move(pieces));
}

} // namespace

Figure VariantPreview::placed(const Sprite& sprite, const Variant& variant, const SpritePartList& catalogue,
                              DATAFILE* data, int depth) {
    VariantPictures& made = picturesOf(variant, data);
    Sprite skinned = sprite;
    made.variant().applySkin(skinned);
    skinned.assembleQuietly(catalogue);
    if (skinned.getPartCount() == 0) {
        return Figure();
    }
    const Figure plain = figureAt(skinned, data, depth);
    const Figure shown = made.figureOf(plain);
    // The root's corner on the program's screen, as the program places it.
    int dx = skinned.getPart(0)->getX();
    const int dy = skinned.getPart(0)->getY();
    if (variant.mirrors()) {
        // Flipped about x = 0 the figure fills the mirror image of the plain one's box; moved back
        // into that box.
        const Figure::Box box = plain.bounds();
        dx += box.x - box.mirrored().x;
    }
    std::vector<Figure::Piece> pieces = shown.pieces();
    for (Figure::Piece& piece : pieces) {
        piece.x += dx;
        piece.y += dy;
    }
    return Figure(std::move(pieces));
}

} // namespace partsprite
