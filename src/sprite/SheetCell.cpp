/*
 * Finds the sheet bitmap that a cell can be cut from: the entry must be a bitmap of the wanted
 * colour depth, and the cell must be non-empty and lie inside it.
 */
#include "sprite/SheetCell.h"

#include "platform/DatafileEntries.h"

#include <limits>

namespace partsprite {

BITMAP* SheetCell::sourceIn(const DATAFILE* sheets, std::int64_t index, BITMAP* target) const {
    return target == nullptr ? nullptr : sourceFor(sheets, index, bitmap_color_depth(target));
}

BITMAP* SheetCell::sourceFor(const DATAFILE* sheets, std::int64_t index, int depth) const {
    const DATAFILE* entry = DatafileEntries::find(sheets, index);
    if (entry == nullptr || entry->type != DAT_BITMAP || entry->dat == nullptr) {
        return nullptr;
    }
    auto* sheet = static_cast<BITMAP*>(entry->dat);
    // Half of the int maximum, so that the width and height, doubled for a double-size blit, still
    // fit an int.
    constexpr std::int64_t largestDoubled = std::numeric_limits<int>::max() / 2;
    const bool inside = x >= 0 && y >= 0 && width > 0 && height > 0 && width <= largestDoubled &&
                        height <= largestDoubled && x + width <= sheet->w && y + height <= sheet->h;
    if (!inside || bitmap_color_depth(sheet) != depth) {
        return nullptr;
    }
    return sheet;
}

} // namespace partsprite
