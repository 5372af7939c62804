#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace partsprite::test {

namespace {

// Every test program starts the library without a system driver: memory bitmaps, the built-in
// font and makecol then work with no display, and `screen` stays null until a test sets it.
class MemoryAllegroEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0) << allegro_error;
        set_color_depth(24);
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new MemoryAllegroEnvironment);

} // namespace

BITMAP* makeBitmap(int width, int height, int colour) {
    BITMAP* bitmap = create_bitmap_ex(24, width, height);
    clear_to_color(bitmap, colour);
    return bitmap;
}

} // namespace partsprite::test
