#include "app/FrameLoop.h"

#include "platform/BitmapDeleter.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::makeBitmap;
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

class FrameLoopTest : public ::testing::Test {
protected:
    // The presentation needs a screen to lock; without a graphics mode it copies nothing to it.
    void SetUp() override {
        screen = screenBitmap.get();
        // A colour of its own at every pixel, none black as the buffers start, so that a frame
        // copied from anywhere but the top-left 640x480 (centred, shifted) differs from it.
        for (int y = 0; y < background->h; ++y) {
            for (int x = 0; x < background->w; ++x) {
                const int place = y * background->w + x + 1;
                putpixel(background.get(), x, y, makecol(place >> 16, (place >> 8) & 0xff, place & 0xff));
            }
        }
    }

    void TearDown() override {
        screen = nullptr;
        tickCounter.store(0);
        closeRequested.store(false);
        key[KEY_F12] = 0;
    }

    // Larger than the frame, so a copy of more than 640x480 would show at the edges.
    Bitmap background{makeBitmap(700, 500, makecol(0, 0, 0))};
    Bitmap backBuffer{makeBitmap(640, 480, makecol(0, 0, 0))};
    Bitmap screenBitmap{makeBitmap(640, 480, makecol(0, 0, 0))};
};

// Each frame starts from the background whatever the frame before left, and its corners match.
::testing::AssertionResult startsFromTheBackground(BITMAP* target, BITMAP* background) {
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}}) {
        if (getpixel(target, x, y) != getpixel(background, x, y)) {
            return ::testing::AssertionFailure()
                   << "(" << x << ", " << y << ") holds " << getpixel(target, x, y)
                   << " instead of the background's " << getpixel(background, x, y);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(FrameLoopTest, RunsThePendingTicksBeforeEachFrameAndEndsAfterTheFrameThatAskedForIt) {
    enum class Ending { closeButton, f12, frameLimit };
    struct Case {
        const char* name;
        Ending ending;
    };
    for (const Case& c : {Case{"close button", Ending::closeButton}, Case{"F12", Ending::f12},
                          Case{"three frames asked for", Ending::frameLimit}}) {
        SCOPED_TRACE(c.name);
        closeRequested.store(false);
        key[KEY_F12] = 0;
        std::vector<std::string> events;
        tickCounter.store(2);
        FrameLoop loop(background.get(), backBuffer.get());
        if (c.ending == Ending::frameLimit) {
            loop.endAfter(3);
        }
        loop.run([&] { events.push_back("logic"); },
                 [&](BITMAP* target) {
                     EXPECT_EQ(target, backBuffer.get());
                     EXPECT_TRUE(startsFromTheBackground(target, background.get()));
                     clear_to_color(target, makecol(255, 0, 0));
                     events.push_back("draw");
                     const auto frames = std::count(events.begin(), events.end(), "draw");
                     if (frames == 1) {
                         // Arrives during the frame: processed at the start of the next pass.
                         tickCounter.fetch_add(1);
                     } else if (frames == 3) {
                         if (c.ending == Ending::closeButton) {
                             closeRequested.store(true);
                         } else if (c.ending == Ending::f12) {
                             key[KEY_F12] = 1;
                         }
                     } else if (frames == 10) {
                         // A loop that missed its end is stopped here, and its frames fail below.
                         closeRequested.store(true);
                     }
                 });
        EXPECT_EQ(events, (std::vector<std::string>{"logic", "logic", "draw", "logic", "draw", "draw"}));
        EXPECT_EQ(tickCounter.load(), 0);
        EXPECT_EQ(loop.droppedTicks(), 0);
    }
}

} // namespace
} // namespace partsprite
