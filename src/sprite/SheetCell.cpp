#include "sprite/SheetCell.h"

#include "platform/DatafileEntries.h"

#include <limits>

namespace partsprite {

BITMAP* SheetCell::sourceIn(const DATAFILE* sheets, std::int64_t index, BITMAP* target) const {
    const DATAFILE* entry = DatafileEntries::find(sheets, index);
    if (target == nullptr || entry == nullptr || entry->type != DAT_BITMAP || entry->dat == nullptr) {
        return nullptr;
    }
    auto* sheet = static_cast<BITMAP*>(entry->dat);
    constexpr std::int64_t largestDoubled = std::numeric_limits<int>::max() / 2;
    const bool inside = x >= 0 && y >= 0 && width > 0 && height > 0 && width <= largestDoubled &&
                        height <= largestDoubled && x + width <= sheet->w && y + height <= sheet->h;
    if (!inside || bitmap_color_depth(sheet) != bitmap_color_depth(target)) {
        return nullptr;
    }
    return sheet;
}

} // namespace partsprite
