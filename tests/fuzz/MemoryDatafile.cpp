/*
 * Builds a datafile in memory: four 24-bit bitmaps cleared to the mask colour, one non-bitmap
 * entry pointing at itself, then DAT_END; the destructor frees the bitmaps.
 */
#include "fuzz/MemoryDatafile.h"

#include <utility>

namespace partsprite::fuzz {

MemoryDatafile::MemoryDatafile() {
    const std::array<std::pair<int, int>, bitmapCount> sizes{{{640, 480}, {32, 16}, {64, 64}, {160, 64}}};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        BITMAP* bitmap = create_bitmap_ex(24, sizes[i].first, sizes[i].second);
        clear_to_color(bitmap, makecol(255, 0, 255));
        data[i].type = DAT_BITMAP;
        data[i].dat = bitmap;
    }
    data[bitmapCount].type = DAT_DATA;
    data[bitmapCount].dat = &data[bitmapCount];
    data[bitmapCount + 1].type = DAT_END;
}

MemoryDatafile::~MemoryDatafile() {
    // Only the bitmaps are destroyed; the DAT_DATA entry points into this array and owns nothing.
    for (std::size_t i = 0; i < bitmapCount; ++i) {
        destroy_bitmap(static_cast<BITMAP*>(data[i].dat));
    }
}

} // namespace partsprite::fuzz
