#pragma once

#include <allegro.h>

namespace partsprite::test {

/// Creates a 24-bit memory bitmap of `width` x `height` filled with `colour`; the caller owns it
/// (a `std::unique_ptr` with the `BitmapDeleter` of platform/BitmapDeleter.h, say).
BITMAP* makeBitmap(int width, int height, int colour);

} // namespace partsprite::test
