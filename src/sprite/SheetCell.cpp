#include "sprite/SheetCell.h"

#include <limits>

namespace partsprite {

BITMAP* SheetCell::sourceIn(const DATAFILE* sheets, std::int64_t index, BITMAP* target) const {
    if (sheets == nullptr || target == nullptr || index < 0) {
        return nullptr;
    }
    // A datafile carries no length: its array ends with a DAT_END entry.
    for (std::int64_t i = 0; i < index; ++i) {
        if (sheets[i].type == DAT_END) {
            return nullptr;
        }
    }
    const DATAFILE& entry = sheets[index];
    if (entry.type != DAT_BITMAP || entry.dat == nullptr) {
        return nullptr;
    }
    auto* sheet = static_cast<BITMAP*>(entry.dat);
    constexpr std::int64_t largestDoubled = std::numeric_limits<int>::max() / 2;
    const bool inside = x >= 0 && y >= 0 && width > 0 && height > 0 && width <= largestDoubled &&
                        height <= largestDoubled && x + width <= sheet->w && y + height <= sheet->h;
    if (!inside || bitmap_color_depth(sheet) != bitmap_color_depth(target)) {
        return nullptr;
    }
    return sheet;
}

} // namespace partsprite
