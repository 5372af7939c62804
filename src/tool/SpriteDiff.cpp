/*
 * Compares two loaded folders sprite by sprite and draws one picture of the differences. For each
 * folder it finds the sprite each id resolves to and renders it in that folder's own frame. It
 * then takes the ids in ascending order and sorts each one into added, removed or changed, making
 * one row of captioned tiles for it. layOut stacks those rows into the sheet. If a frame cannot be
 * allocated, the result comes back with a null sheet, and its id lists hold only the ids handled
 * before that point.
 */
#include "tool/SpriteDiff.h"

#include "folder/LoadedFolder.h"
#include "tool/SpriteRender.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace partsprite {

namespace {

constexpr int depth = 24;
// gap is the space between tiles and around the sheet's edge; labelHeight is the text line above
// each picture and each row.
constexpr int gap = 4;
constexpr int labelHeight = 12;

using Picture = SpriteDiff::Picture;

// The sprite the program finds for each id: of two records with one id, the later in the file.
// Walked once, since the list's own lookup walks every node for every id.
std::map<std::int32_t, Sprite*> spritesById(LoadedFolder& folder) {
    std::map<std::int32_t, Sprite*> found;
    for (SpriteNode* node = folder.getSprites().getNewest(); node != nullptr; node = node->older()) {
        // emplace leaves an existing key alone, and the walk runs newest to oldest, so the first
        // node met for an id is the one kept.
        found.emplace(node->getSprite().getId(), &node->getSprite());
    }
    return found;
}

Picture frameOf(LoadedFolder& folder, Sprite& sprite, SpriteRender::Area& bounds) {
    // The render draws the assembled slots, so the sprite is assembled against this folder's
    // catalogue first. bounds draws and frees a frame of its own, so the sprite is drawn twice.
    sprite.assemble(folder.getCatalogue());
    const SpriteRender render(folder.getData());
    bounds = render.bounds(sprite);
    // Null when the bitmap cannot be allocated; compare treats that as out of memory.
    return Picture(render.frame(sprite), destroy_bitmap);
}

// `after` with the pixels that differ from `before` in red and the others dimmed to a third.
Picture marked(BITMAP* before, BITMAP* after) {
    // Both frames come from a render of the same fixed size, so reading `before` at `after`'s
    // coordinates stays inside it.
    Picture picture(create_bitmap_ex(depth, after->w, after->h), destroy_bitmap);
    if (picture == nullptr) {
        return picture;
    }
    for (int y = 0; y < after->h; ++y) {
        for (int x = 0; x < after->w; ++x) {
            const int now = getpixel(after, x, y);
            // An unchanged pixel of (90, 60, 30) becomes (30, 20, 10).
            const int colour = now != getpixel(before, x, y)
                                   ? makecol24(SpriteDiff::markRed, 0, 0)
                                   : makecol24(getr24(now) / 3, getg24(now) / 3, getb24(now) / 3);
            putpixel(picture.get(), x, y, colour);
        }
    }
    return picture;
}

struct Tile {
    Picture picture{nullptr, destroy_bitmap};
    std::string caption;
};

struct Row {
    std::string label;
    std::vector<Tile> tiles;
};

int tileWidth(const Tile& tile) {
    const int text = text_length(font, tile.caption.c_str());
    // A tile is as wide as the wider of its picture and its caption; a tile with no picture is
    // only its caption.
    return tile.picture ? std::max(tile.picture->w, text) : text;
}

int tileHeight(const Tile& tile) {
    return labelHeight + (tile.picture ? tile.picture->h : 0);
}

// Rows of captioned pictures, one under the other, each headed by its label.
Picture layOut(const std::vector<Row>& rows) {
    // The first pass only measures the sheet. Example: one row with tiles 100 and 50 wide gives x
    // = 4 + 104 + 54 = 162, trailing gap included.
    int width = 2 * gap;
    int height = gap;
    for (const Row& row : rows) {
        int x = gap;
        int tallest = 0;
        for (const Tile& tile : row.tiles) {
            x += tileWidth(tile) + gap;
            tallest = std::max(tallest, tileHeight(tile));
        }
        // A row's label can be wider than its tiles.
        width = std::max({width, x, gap + text_length(font, row.label.c_str()) + gap});
        height += labelHeight + tallest + gap;
    }
    Picture sheet(create_bitmap_ex(depth, width, height), destroy_bitmap);
    if (sheet == nullptr) {
        return sheet;
    }
    clear_to_color(sheet.get(), makecol24(48, 48, 56));
    const int white = makecol24(255, 255, 255);
    const int grey = makecol24(160, 160, 160);
    int y = gap;
    for (const Row& row : rows) {
        // A background of -1 draws the text transparently over the fill.
        textout_ex(sheet.get(), font, row.label.c_str(), gap, y + 1, white, -1);
        y += labelHeight;
        int x = gap;
        int tallest = 0;
        for (const Tile& tile : row.tiles) {
            textout_ex(sheet.get(), font, tile.caption.c_str(), x, y + 1, grey, -1);
            if (tile.picture) {
                // The picture sits one label line below its caption.
                blit(tile.picture.get(), sheet.get(), 0, 0, x, y + labelHeight, tile.picture->w,
                     tile.picture->h);
            }
            x += tileWidth(tile) + gap;
            tallest = std::max(tallest, tileHeight(tile));
        }
        y += tallest + gap;
    }
    return sheet;
}

} // namespace

SpriteDiff::Result SpriteDiff::compare(LoadedFolder& before, LoadedFolder& after) {
    Result result;
    const std::map<std::int32_t, Sprite*> old = spritesById(before);
    const std::map<std::int32_t, Sprite*> now = spritesById(after);
    std::set<std::int32_t> ids;
    // The set merges both folders' ids and orders them ascending, which gives every list in Result
    // its order.
    for (const auto* side : {&old, &now}) {
        for (const auto& entry : *side) {
            ids.insert(entry.first);
        }
    }
    std::vector<Row> rows;
    for (const std::int32_t id : ids) {
        const auto inOld = old.find(id);
        const auto inNew = now.find(id);
        const std::string name = "sprite " + std::to_string(id);
        SpriteRender::Area oldBounds;
        SpriteRender::Area newBounds;
        Picture oldFrame(nullptr, destroy_bitmap);
        Picture newFrame(nullptr, destroy_bitmap);
        if (inOld != old.end()) {
            oldFrame = frameOf(before, *inOld->second, oldBounds);
        }
        if (inNew != now.end()) {
            newFrame = frameOf(after, *inNew->second, newBounds);
        }
        if ((inOld != old.end() && oldFrame == nullptr) || (inNew != now.end() && newFrame == nullptr)) {
            return result; // out of memory: no sheet
        }
        Row row;
        if (oldFrame == nullptr || newFrame == nullptr) {
            const bool added = oldFrame == nullptr;
            (added ? result.added : result.removed).push_back(id);
            BITMAP* frame = added ? newFrame.get() : oldFrame.get();
            const SpriteRender::Area bounds = added ? newBounds : oldBounds;
            row.label = name + (added ? ": added" : ": removed");
            Tile missing;
            missing.caption = added ? "not in the old folder" : "not in the new folder";
            Tile shown;
            shown.caption = added ? "new" : "old";
            // Empty bounds means the sprite leaves the backdrop untouched, so the tile keeps only
            // its caption.
            if (!bounds.empty()) {
                shown.picture.reset(SpriteRender::crop(frame, bounds));
            } else {
                shown.caption += ": draws nothing";
            }
            // The old side is kept left and the new side right, matching the changed rows.
            if (added) {
                row.tiles.push_back(std::move(missing));
                row.tiles.push_back(std::move(shown));
            } else {
                row.tiles.push_back(std::move(shown));
                row.tiles.push_back(std::move(missing));
            }
            rows.push_back(std::move(row));
            continue;
        }
        // Only what is drawn counts: records that differ but draw the same pixels are skipped.
        const SpriteRender::Area changedPixels = SpriteRender::difference(oldFrame.get(), newFrame.get());
        if (changedPixels.empty()) {
            continue;
        }
        result.changed.push_back(id);
        // All three tiles share one area so they line up. Example: old {100,100,40,40}, new
        // {110,100,40,40}, changed {140,120,10,5} unite to {100,100,50,40}, which grows to
        // {92,92,66,56}.
        const SpriteRender::Area area =
            SpriteRender::grown(SpriteRender::unite(SpriteRender::unite(oldBounds, newBounds), changedPixels),
                                newFrame->w, newFrame->h);
        row.label = name + ": changed";
        // If marks could not be allocated, its tile keeps only its caption.
        const Picture marks = marked(oldFrame.get(), newFrame.get());
        for (const auto& [frame, caption] :
             {std::pair{oldFrame.get(), "old"}, std::pair{newFrame.get(), "new"},
              std::pair{marks.get(), "changed pixels"}}) {
            Tile tile;
            tile.caption = caption;
            if (frame != nullptr) {
                tile.picture.reset(SpriteRender::crop(frame, area));
            }
            row.tiles.push_back(std::move(tile));
        }
        rows.push_back(std::move(row));
    }
    // A single label-only row, so a sheet is still drawn when nothing differs.
    if (rows.empty()) {
        rows.push_back(Row{"no sprite differs", {}});
    }
    // Null if the sheet bitmap cannot be allocated, while the id lists stay complete.
    result.sheet = layOut(rows);
    return result;
}

} // namespace partsprite
