/*
 * Draws small pictures of sprites and caches them by id. of answers from the cache first,
 * otherwise finds the record the id resolves to and calls draw, keeping only pictures that could
 * be made. draw renders the sprite on a full-size off-screen canvas, either through the shown
 * variant or slot by slot, works out the area it covers and shrinks that area into the square
 * picture. The canvas is made once and reused by every later draw.
 */
#include "editor/SpriteThumbnails.h"

#include "editor/CanvasView.h"

#include <algorithm>
#include <climits>
#include <new>
#include <optional>

namespace partsprite {

std::optional<std::size_t> SpriteThumbnails::recordOf(const EditorDocument& document, std::int32_t id) {
    const std::vector<Sprite>& sprites = document.getSprites();
    // Searching from the end finds the last record with the id: with id 7 at records 2 and 5,
    // record 5 is returned.
    for (std::size_t i = sprites.size(); i-- > 0;) {
        if (sprites[i].getId() == id) {
            return i;
        }
    }
    return std::nullopt;
}

BITMAP* SpriteThumbnails::of(const EditorDocument& document, DATAFILE* data, std::int32_t id) {
    if (const auto kept = pictures.find(id); kept != pictures.end()) {
        return kept->second.get();
    }
    const std::optional<std::size_t> record = recordOf(document, id);
    if (!record) {
        return nullptr;
    }
    Bitmap picture = draw(document, data, *record);
    BITMAP* drawn = picture.get();
    // A picture that could not be made is not cached, so the next call tries again.
    if (drawn != nullptr) {
        pictures.emplace(id, std::move(picture));
    }
    return drawn;
}

SpriteThumbnails::Bitmap SpriteThumbnails::draw(const EditorDocument& document, DATAFILE* data,
                                                std::size_t record) {
    Bitmap picture(create_bitmap(size, size));
    if (picture == nullptr) {
        return picture;
    }
    clear_to_color(picture.get(), makecol(24, 24, 30));
    if (screen == nullptr) {
        screen.reset(create_bitmap(CanvasView::width, CanvasView::height));
    }
    // Without a canvas or sheets the picture stays the plain background.
    if (screen == nullptr || data == nullptr) {
        return picture;
    }
    // The slots' bounds on the program's screen: only that much is cleared, drawn and cut out.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    std::optional<Figure> shown;
    if (const Variant* variant = document.shownVariant()) {
        try {
            shown = variantPictures.placed(document.getSprites()[record], *variant, document.getCatalogue(),
                                           data, bitmap_color_depth(screen.get()));
        } catch (const std::bad_alloc&) {
            // No memory for the recoloured pictures: the sprite as it is.
            variantPictures.forget();
        }
    }
    if (shown) {
        // A skin's parts may be of other sizes than the slots'.
        const Figure::Box box = shown->bounds();
        if (!box.empty()) {
            left = box.x;
            top = box.y;
            right = box.x + box.width;
            bottom = box.y + box.height;
        }
    } else {
        for (const EditorDocument::SlotBox& box : document.slotBoxes(record)) {
            left = std::min(left, box.corner.x);
            top = std::min(top, box.corner.y);
            right = std::max(right, box.corner.x + box.width);
            bottom = std::max(bottom, box.corner.y + box.height);
        }
    }
    // Bounds are cut to the canvas, as nothing outside it is drawn; a sprite wholly off it, or
    // with no slots (left still INT_MAX), keeps the plain background.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, CanvasView::width);
    bottom = std::min(bottom, CanvasView::height);
    if (left >= right || top >= bottom) {
        return picture;
    }
    // Only the bounded area is cleared to the mask colour, so the masked blit below copies just
    // the pixels the sprite drew.
    rectfill(screen.get(), left, top, right - 1, bottom - 1, bitmap_mask_color(screen.get()));
    if (shown) {
        shown->draw(screen.get(), 0, 0);
    } else {
        Sprite sprite;
        sprite = document.getSprites()[record];
        document.assemble(sprite);
        // No more than maxParts slots are drawn, whatever the part count says.
        const int inUse = std::min<int>(sprite.getPartCount(), Sprite::maxParts);
        for (int i = 0; i < inUse; ++i) {
            sprite.drawSlot(static_cast<std::size_t>(i), screen.get(), data);
        }
    }
    // Fitted whole, its sides kept in proportion, in the middle of the picture.
    const int w = right - left;
    const int h = bottom - top;
    const int longer = std::max(w, h);
    // An area 100 wide and 50 high: longer is 100, so it becomes 46 by 23 and sits 11 pixels from
    // the top; a side never shrinks below 1.
    const int fittedW = std::max(1, w * size / longer);
    const int fittedH = std::max(1, h * size / longer);
    masked_stretch_blit(screen.get(), picture.get(), left, top, w, h, (size - fittedW) / 2,
                        (size - fittedH) / 2, fittedW, fittedH);
    return picture;
}

} // namespace partsprite
