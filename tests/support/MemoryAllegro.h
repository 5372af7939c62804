#pragma once

#include <allegro.h>

namespace partsprite::test {

/// Creates a 24-bit memory bitmap of `width` x `height` filled with `colour`; the caller owns it.
BITMAP* makeBitmap(int width, int height, int colour);

/// Deletes a bitmap made by makeBitmap when it goes out of scope.
struct BitmapDeleter {
    void operator()(BITMAP* bitmap) const { destroy_bitmap(bitmap); }
};

} // namespace partsprite::test
