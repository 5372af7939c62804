/*
 * Turns a plain figure into the variant's figure by swapping each piece's sheet cell for a picture
 * that is made once and cached: the cell is copied, recoloured through its part's colour map, and
 * flipped when the variant mirrors. mapOf gives each part an index into the distinct colour maps.
 * figureOf keys pictures by sheet, cell and map index, so parts with equal colours share pictures.
 */
#include "scene/VariantPictures.h"

#include <algorithm>
#include <new>

namespace partsprite {

std::size_t VariantPictures::mapOf(std::int32_t drawn) {
    // The first map comes from whichever part is asked for first; when colours do not depend on
    // part, that map serves every part.
    if (maps.empty()) {
        maps.push_back(applied.coloursOf(drawn));
    }
    // When every part takes the same colours there is one map, whatever the part.
    if (!applied.coloursDependOnPart()) {
        return 0;
    }
    if (const auto found = partMaps.find(drawn); found != partMaps.end()) {
        return found->second;
    }
    ColourMap colours = applied.coloursOf(drawn);
    // Parts of the same colours share their pictures.
    auto same = std::find(maps.begin(), maps.end(), colours);
    if (same == maps.end()) {
        maps.push_back(std::move(colours));
        same = maps.end() - 1;
    }
    // An index rather than an iterator: later pushes may move the vector, but indices stay valid.
    const auto index = static_cast<std::size_t>(same - maps.begin());
    partMaps.emplace(drawn, index);
    return index;
}

Figure VariantPictures::figureOf(const Figure& plain) {
    std::vector<Figure::Piece> pieces;
    pieces.reserve(plain.pieces().size());
    for (const Figure::Piece& piece : plain.pieces()) {
        Figure::Piece shown = piece;
        const std::size_t map = mapOf(piece.partId);
        if (applied.mirrors()) {
            const Figure::Box flipped = piece.box().mirrored();
            shown.x = flipped.x;
            shown.y = flipped.y;
        }
        // A piece with an empty map and no mirror keeps its own sheet and cell. Under a mirror a
        // picture is always made, even with no colours.
        if (maps[map].empty() && !applied.mirrors()) {
            pieces.push_back(shown);
            continue;
        }
        const SheetCell& cell = piece.cell;
        const Key key{piece.sheet, cell.x, cell.y, cell.width, cell.height, map};
        auto made = pictures.find(key);
        if (made == pictures.end()) {
            // Cells that draw fit an int (SheetCell checks it).
            const int width = static_cast<int>(cell.width);
            const int height = static_cast<int>(cell.height);
            const int depth = bitmap_color_depth(piece.sheet);
            std::unique_ptr<BITMAP, BitmapDeleter> picture(create_bitmap_ex(depth, width, height));
            if (picture == nullptr) {
                throw std::bad_alloc();
            }
            blit(piece.sheet, picture.get(), static_cast<int>(cell.x), static_cast<int>(cell.y), 0, 0, width,
                 height);
            maps[map].recolour(picture.get());
            if (applied.mirrors()) {
                std::unique_ptr<BITMAP, BitmapDeleter> flipped(create_bitmap_ex(depth, width, height));
                if (flipped == nullptr) {
                    throw std::bad_alloc();
                }
                // The library's flip draws all but the mask colour, so the mask goes under it.
                clear_to_color(flipped.get(), bitmap_mask_color(flipped.get()));
                draw_sprite_h_flip(flipped.get(), picture.get(), 0, 0);
                picture = std::move(flipped);
            }
            made = pictures.emplace(key, std::move(picture)).first;
        }
        shown.sheet = made->second.get();
        // The made picture holds only the cell, so the piece now cuts it from the picture's
        // origin.
        shown.cell = SheetCell{0, 0, cell.width, cell.height};
        pieces.push_back(shown);
    }
    return Figure(std::move(pieces));
}

} // namespace partsprite
