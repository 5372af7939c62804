#pragma once

#include "platform/BitmapDeleter.h"
#include "platform/ScopedSleepHandler.h"
#include "support/MemoryAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace partsprite::test {

/// While alive, points the library's `screen` at a black 640x480 memory bitmap and replaces the
/// pause with one that returns at once after keeping a picture of the screen and clearing it. So
/// each kept picture shows what was drawn since the pause before it, and the screen itself shows
/// what was drawn since the last pause. One watch at a time.
class ScreenWatch {
public:
    /// A text expected on the screen, with its top-left corner.
    struct Text {
        const char* text;
        int x;
        int y;
    };

    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    /// Number of pauses since the watch began (or since `forget`).
    int pauses() const { return static_cast<int>(pictures.size()); }
    /// Milliseconds asked for by all those pauses.
    std::uint64_t pausedMilliseconds() const { return milliseconds; }
    /// Whether the picture kept at pause `index` shows exactly `texts` drawn in white on black.
    ::testing::AssertionResult pauseShowed(int index, std::initializer_list<Text> texts) const;
    /// Whether the screen now shows exactly `texts`.
    ::testing::AssertionResult showsNow(std::initializer_list<Text> texts) const;
    /// Clears the screen and drops the pictures and the count.
    void forget();

private:
    static void keepPicture(std::uint32_t milliseconds);

    std::unique_ptr<BITMAP, BitmapDeleter> bitmap;
    std::vector<std::unique_ptr<BITMAP, BitmapDeleter>> pictures;
    std::uint64_t milliseconds = 0;
    // Last, so that the pause is given back before the pictures go.
    ScopedSleepHandler switched{keepPicture};
};

} // namespace partsprite::test
