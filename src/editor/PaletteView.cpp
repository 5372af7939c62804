/*
 * Draws the catalogue as a grid of thumbnails with id and name, and maps pointer positions to part
 * indices; both use the same column count and the `firstRow` scroll offset. Each thumbnail is
 * drawn at double size into a reused scratch bitmap, either recoloured by the shown variant or
 * through a one-slot `Sprite`, and then shrunk into its cell. `scroll` and `reveal` keep
 * `firstRow` within the rows the parts fill.
 */
#include "editor/PaletteView.h"

#include "sprite/Sprite.h"

#include <algorithm>
#include <new>
#include <string>

namespace partsprite {

namespace {

// Larger parts are shown cut to this, which keeps the scratch picture small.
constexpr int largestThumbSource = 512;

} // namespace

void PaletteView::draw(BITMAP* target, int x, int y, int w, int h, const std::vector<SpritePart>& parts,
                       DATAFILE* data, const std::function<bool(std::size_t)>& hidden) {
    const int depth = bitmap_color_depth(target);
    const int background = makecol_depth(depth, 32, 32, 40);
    const int text = makecol_depth(depth, 230, 230, 230);
    const int mask = makecol_depth(depth, 255, 0, 255);
    // The scratch bitmap is made anew when there is none or when the target's depth differs. If
    // creation fails it stays null, thumbnails are skipped, and ids and names are still drawn.
    if (scratch == nullptr || bitmap_color_depth(scratch.get()) != depth) {
        scratch.reset(create_bitmap_ex(depth, largestThumbSource, largestThumbSource));
    }
    set_clip_rect(target, x, y, x + w - 1, y + h - 1);
    rectfill(target, x, y, x + w - 1, y + h - 1, background);
    const int columns = columnsFor(w);
    // Rounded up so a partly visible last row is drawn too. For example, were `cellHeight` 40, a
    // height of 100 gives 3 rows.
    const int rows = (h + cellHeight - 1) / cellHeight;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The cell in row r and column c shows part (`firstRow` + r) * `columns` + c.
            const std::size_t index =
                static_cast<std::size_t>(firstRow + row) * static_cast<std::size_t>(columns) +
                static_cast<std::size_t>(column);
            if (index >= parts.size()) {
                // Only this row stops here; later rows have larger indices, so each of them also
                // stops at its first column.
                break;
            }
            const SpritePart& part = parts[index];
            const int cellX = x + column * cellWidth;
            const int cellY = y + row * cellHeight;
            if (chosen == index) {
                rectfill(target, cellX, cellY, cellX + cellWidth - 2, cellY + cellHeight - 2,
                         makecol_depth(depth, 70, 70, 120));
            }
            // One slot at the origin, drawn by the sprite's own drawing, so the thumbnail is the
            // cell the program cuts, at the program's double size.
            Sprite single;
            single.setPartCount(1);
            *single.getPart(0) = part;
            single.getPart(0)->setX(0);
            single.getPart(0)->setY(0);
            if (scratch != nullptr) {
                clear_to_color(scratch.get(), mask);
                bool drawn = false;
                if (variant != nullptr) {
                    try {
                        variantPictures.pieceOf(part, *variant, data, depth).draw(scratch.get(), 0, 0);
                        drawn = true;
                    } catch (const std::bad_alloc&) {
                        // No memory for the recoloured picture: the part as it is.
                        variantPictures.forget();
                    }
                }
                if (!drawn) {
                    single.drawSlot(0, scratch.get(), data);
                }
                // The part is drawn at double size, so its source is twice its width and height,
                // capped at the scratch size. For example, a part 300 pixels wide gives 512.
                const int sourceW = std::min(2 * part.getWidth(), largestThumbSource);
                const int sourceH = std::min(2 * part.getHeight(), largestThumbSource);
                if (sourceW > 0 && sourceH > 0) {
                    // The scale never exceeds 1, so small parts are not enlarged. A source twice
                    // `thumbSize` on its longer side is halved in both directions, keeping its
                    // proportions.
                    const double scale =
                        std::min(1.0, static_cast<double>(thumbSize) / std::max(sourceW, sourceH));
                    const int thumbW = std::max(1, static_cast<int>(sourceW * scale));
                    const int thumbH = std::max(1, static_cast<int>(sourceH * scale));
                    masked_stretch_blit(scratch.get(), target, 0, 0, sourceW, sourceH,
                                        cellX + (cellWidth - thumbW) / 2, cellY + 2, thumbW, thumbH);
                }
            }
            // Clips to the cell, less a 3-pixel margin, and to the panel, so long ids and names
            // are cut at the cell's edge.
            set_clip_rect(target, cellX, y, std::min(cellX + cellWidth - 3, x + w - 1), y + h - 1);
            const bool isHidden = hidden && hidden(index);
            const std::string id = std::to_string(part.getId()) + (isHidden ? " hidden" : "");
            textout_ex(target, font, id.c_str(), cellX + 2, cellY + thumbSize + 4,
                       isHidden ? makecol_depth(depth, 255, 90, 90) : text, -1);
            textout_ex(target, font, part.getName().c_str(), cellX + 2, cellY + thumbSize + 13, text, -1);
            set_clip_rect(target, x, y, x + w - 1, y + h - 1);
        }
    }
    // Resets the clip to the whole target so later drawing is not confined to the panel.
    set_clip_rect(target, 0, 0, target->w - 1, target->h - 1);
}

std::optional<std::size_t> PaletteView::partAt(int localX, int localY, int w, std::size_t partCount) const {
    const int columns = columnsFor(w);
    // Points to the right of the last full column are no part, even though the panel may be wider.
    if (localX < 0 || localY < 0 || localX >= columns * cellWidth) {
        return std::nullopt;
    }
    const std::size_t index =
        static_cast<std::size_t>(firstRow + localY / cellHeight) * static_cast<std::size_t>(columns) +
        static_cast<std::size_t>(localX / cellWidth);
    return index < partCount ? std::optional<std::size_t>(index) : std::nullopt;
}

std::optional<std::size_t> PaletteView::partUnder(int localX, int localY, int w, int h,
                                                  std::size_t partCount) const {
    // Unlike `partAt`, this also bounds y by the panel's height, so a pointer below the panel
    // names no part.
    if (localX < 0 || localY < 0 || localX >= w || localY >= h) {
        return std::nullopt;
    }
    return partAt(localX, localY, w, partCount);
}

std::string PaletteView::hoverText(const SpritePart& part) {
    return "part " + std::to_string(part.getId()) + " " + part.getName();
}

void PaletteView::scroll(int rows, int w, int h, std::size_t partCount) {
    const int columns = columnsFor(w);
    const int totalRows = static_cast<int>((partCount + static_cast<std::size_t>(columns) - 1) /
                                           static_cast<std::size_t>(columns));
    const int visibleRows = std::max(1, h / cellHeight);
    // For example, 10 parts in 3 columns fill 4 rows; with 2 visible rows, `firstRow` stays
    // between 0 and 2.
    firstRow = std::clamp(firstRow + rows, 0, std::max(0, totalRows - visibleRows));
}

void PaletteView::reveal(std::size_t index, int w, int h) {
    const int row = static_cast<int>(index / static_cast<std::size_t>(columnsFor(w)));
    const int visibleRows = std::max(1, h / cellHeight);
    if (row < firstRow) {
        firstRow = row;
    } else if (row >= firstRow + visibleRows) {
        firstRow = row - visibleRows + 1;
    }
}

} // namespace partsprite
