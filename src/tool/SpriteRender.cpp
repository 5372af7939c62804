#include "tool/SpriteRender.h"

#include "scene/VariantFigures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace partsprite {

namespace {

constexpr int frameWidth = 640;
constexpr int frameHeight = 480;
constexpr int depth = 24;
constexpr int gap = 4;
constexpr int labelHeight = 12;
constexpr int rowWidth = 640;

} // namespace

BITMAP* SpriteRender::frame(Sprite& sprite) const {
    BITMAP* picture = create_bitmap_ex(depth, frameWidth, frameHeight);
    if (picture == nullptr) {
        return nullptr;
    }
    blit(backdrop, picture, 0, 0, 0, 0, frameWidth, frameHeight);
    if (dress != nullptr) {
        // The dressed slots at their screen places as the program reads them (16 bits, so a part
        // left of 0 is lost past the right edge as the program loses it), through the variant's
        // pictures; a mirror flips them about x = 0, so they are drawn from twice the root's x.
        Sprite dressed = dress->dressed(sprite);
        const std::size_t count = std::min(dressed.getPartCount(), Sprite::maxParts);
        std::vector<Figure::Piece> pieces;
        for (std::size_t i = 0; i < count; ++i) {
            SpritePart& part = *dressed.getPart(i);
            const int width = part.getWidth();
            const int height = part.getHeight();
            const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * width,
                                 static_cast<std::int64_t>(part.getRow()) * height, width, height};
            const int x = part.getX();
            const int y = part.getY();
            if (BITMAP* sheet = cell.sourceIn(data, part.getSheetIndex(), picture)) {
                pieces.push_back({sheet, cell, x, y, part.getId()});
            }
        }
        const int rootX = count > 0 ? dressed.getPart(0)->getX() : 0;
        dress->pictures()
            .figureOf(Figure(std::move(pieces)))
            .draw(picture, dress->variant().mirrors() ? -2 * rootX : 0, 0);
        return picture;
    }
    // The slots in use, in slot order, each drawn by the sprite itself as its own draw does it,
    // minus the status text.
    const std::size_t inUse = std::min(sprite.getPartCount(), Sprite::maxParts);
    for (std::size_t i = 0; i < inUse; ++i) {
        sprite.drawSlot(i, picture, data);
    }
    return picture;
}

Figure SpriteRender::figureOf(const Sprite& sprite) const {
    return dress != nullptr ? dress->figureOf(sprite, data) : Figure::of(sprite, data);
}

SpriteRender::Area SpriteRender::bounds(Sprite& sprite) const {
    const std::unique_ptr<BITMAP, void (*)(BITMAP*)> picture(frame(sprite), destroy_bitmap);
    return picture == nullptr ? Area{} : boundsOf(picture.get());
}

SpriteRender::Area SpriteRender::boundsOf(BITMAP* picture) const {
    // Compared with the background rather than worked out from the slots, so the bounds are
    // those of what was really drawn: masked pixels and slots that draw nothing leave no trace.
    return grown(difference(picture, backdrop), frameWidth, frameHeight);
}

SpriteRender::Area SpriteRender::difference(BITMAP* picture, BITMAP* other) {
    int left = picture->w;
    int top = picture->h;
    int right = -1;
    int bottom = -1;
    const bool sameDepth = bitmap_color_depth(picture) == bitmap_color_depth(other);
    const auto rowBytes = static_cast<std::size_t>(picture->w) *
                          static_cast<std::size_t>((bitmap_color_depth(picture) + 7) / 8);
    for (int y = 0; y < picture->h; ++y) {
        // Whole rows first: most rows of two frames of one sprite are alike.
        if (sameDepth && std::memcmp(picture->line[y], other->line[y], rowBytes) == 0) {
            continue;
        }
        for (int x = 0; x < picture->w; ++x) {
            if (getpixel(picture, x, y) != getpixel(other, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return Area{left, top, right - left + 1, bottom - top + 1};
}

SpriteRender::Area SpriteRender::grown(Area area, int width, int height) {
    if (area.empty()) {
        return {};
    }
    const int x = std::max(0, area.x - margin);
    const int y = std::max(0, area.y - margin);
    return Area{x, y, std::min(width, area.x + area.width + margin) - x,
                std::min(height, area.y + area.height + margin) - y};
}

SpriteRender::Area SpriteRender::unite(Area a, Area b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return Area{x, y, std::max(a.x + a.width, b.x + b.width) - x,
                std::max(a.y + a.height, b.y + b.height) - y};
}

BITMAP* SpriteRender::crop(BITMAP* picture, Area area) {
    BITMAP* result = create_bitmap_ex(bitmap_color_depth(picture), area.width, area.height);
    if (result != nullptr) {
        blit(picture, result, area.x, area.y, 0, 0, area.width, area.height);
    }
    return result;
}

BITMAP* SpriteRender::contactSheet(const std::vector<Labelled>& sprites, bool inFigureSpace) const {
    // Laid out from every sprite's bounds first, and then each drawn again straight into its
    // place, so that the sheet holds one frame beside itself at a time, not a picture per sprite.
    struct Tile {
        Area area;
        int x = 0;
        int y = 0;
    };
    const char* const nothing = "draws nothing";
    std::vector<Tile> tiles;
    tiles.reserve(sprites.size());
    int x = gap;
    int y = gap;
    int rowHeight = 0;
    int sheetWidth = 0;
    for (const Labelled& entry : sprites) {
        Tile tile;
        if (inFigureSpace) {
            const Figure::Box box = figureOf(*entry.sprite).bounds();
            tile.area = Area{box.x, box.y, box.width, box.height};
        } else {
            tile.area = bounds(*entry.sprite);
        }
        const int pictureWidth = !tile.area.empty() ? tile.area.width : text_length(font, nothing);
        const int pictureHeight = !tile.area.empty() ? tile.area.height : text_height(font);
        const int width = std::max(pictureWidth, text_length(font, entry.label.c_str()));
        const int height = labelHeight + pictureHeight;
        if (x > gap && x + width > rowWidth) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        tile.x = x;
        tile.y = y;
        x += width + gap;
        rowHeight = std::max(rowHeight, height);
        sheetWidth = std::max(sheetWidth, x);
        tiles.push_back(tile);
    }
    BITMAP* sheet = create_bitmap_ex(depth, std::max(sheetWidth, 2 * gap), y + rowHeight + gap);
    if (sheet == nullptr) {
        return nullptr;
    }
    clear_to_color(sheet, makecol_depth(depth, 48, 48, 56));
    const int white = makecol_depth(depth, 255, 255, 255);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        textout_ex(sheet, font, sprites[i].label.c_str(), tile.x, tile.y + 1, white, -1);
        if (inFigureSpace && !tile.area.empty()) {
            // Straight onto the sheet: the parts lie within the figure's bounds, and so in the tile.
            figureOf(*sprites[i].sprite)
                .draw(sheet, tile.area.x - tile.x, tile.area.y - tile.y - labelHeight);
            continue;
        }
        const std::unique_ptr<BITMAP, void (*)(BITMAP*)> whole(
            tile.area.empty() ? nullptr : frame(*sprites[i].sprite), destroy_bitmap);
        if (whole != nullptr) {
            blit(whole.get(), sheet, tile.area.x, tile.area.y, tile.x, tile.y + labelHeight, tile.area.width,
                 tile.area.height);
        } else {
            textout_ex(sheet, font, nothing, tile.x, tile.y + labelHeight,
                       makecol_depth(depth, 160, 160, 160), -1);
        }
    }
    return sheet;
}

} // namespace partsprite
