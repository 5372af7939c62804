#pragma once

#include <allegro.h>

namespace partsprite {

/// Destroys a bitmap for the `std::unique_ptr` that owns it (memory bitmaps and sub-bitmaps alike).
struct BitmapDeleter {
    void operator()(BITMAP* bitmap) const { destroy_bitmap(bitmap); }
};

} // namespace partsprite
