/*
 * Tests each given cell of one bitmap sheet pixel by pixel and returns, in the given order, those
 * that hold only the sheet's mask colour.
 */
#include "editor/MaskOnlyCells.h"

#include "platform/DatafileEntries.h"
#include "sprite/SheetCell.h"

namespace partsprite {

std::vector<GridCell> MaskOnlyCells::of(const DATAFILE* data, int sheet, const std::vector<GridCell>& cells,
                                        int width, int height) {
    std::vector<GridCell> empty;
    if (data == nullptr || width <= 0 || height <= 0) {
        return empty;
    }
    for (const GridCell& cell : cells) {
        // Products are taken in 64 bits so a large column or row times the cell size cannot
        // overflow before the bounds test. For example, column 3 with width 16 gives x 48.
        const SheetCell area{static_cast<std::int64_t>(cell.column) * width,
                             static_cast<std::int64_t>(cell.row) * height, width, height};
        const DATAFILE* entry = DatafileEntries::find(data, sheet);
        // Each cell looks the sheet up again; a missing or non-bitmap sheet yields no cells at
        // all.
        if (entry == nullptr || entry->type != DAT_BITMAP) {
            continue;
        }
        auto* bitmap = static_cast<BITMAP*>(entry->dat);
        // A cell reaching past the sheet's right or bottom edge is skipped, not counted as empty.
        if (area.x + area.width > bitmap->w || area.y + area.height > bitmap->h) {
            continue;
        }
        const int mask = bitmap_mask_color(bitmap);
        bool onlyMask = true;
        // Both loops stop at the first pixel that differs from the mask.
        for (int y = 0; y < height && onlyMask; ++y) {
            for (int x = 0; x < width && onlyMask; ++x) {
                onlyMask =
                    getpixel(bitmap, static_cast<int>(area.x) + x, static_cast<int>(area.y) + y) == mask;
            }
        }
        if (onlyMask) {
            empty.push_back(cell);
        }
    }
    return empty;
}

} // namespace partsprite
