/*
 * Points the library's screen at a memory bitmap and turns each pause into a snapshot, so tests
 * can check what was drawn between pauses. The pause handler is a plain static function, so the
 * constructor publishes the watch in activeWatch. keepPicture copies the bitmap and clears it, and
 * pauseShowed and showsNow compare a kept picture or the live bitmap with the expected texts.
 */
#include "support/ScreenWatch.h"

#include "platform/BitmapDeleter.h"
#include "platform/ScreenText.h"

#include <string>

namespace partsprite::test {

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

ScreenWatch* activeWatch = nullptr;

// Compares `actual` with a black bitmap on which `texts` were drawn the way the program draws
// them, so position, text (blanks included) and colour must all match.
::testing::AssertionResult showsExactly(BITMAP* actual, std::initializer_list<ScreenWatch::Text> texts) {
    std::unique_ptr<BITMAP, BitmapDeleter> expected(makeBitmap(screenWidth, screenHeight, makecol(0, 0, 0)));
    std::string wanted;
    for (const ScreenWatch::Text& text : texts) {
        drawWhiteText(expected.get(), text.text, text.x, text.y);
        wanted += " \"" + std::string(text.text) + "\" at (" + std::to_string(text.x) + ", " +
                  std::to_string(text.y) + ")";
    }
    // The scan stops at the first pixel that differs and names it in the failure, together with
    // every expected text.
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (getpixel(actual, x, y) != getpixel(expected.get(), x, y)) {
                return ::testing::AssertionFailure()
                       << "expected only" << (wanted.empty() ? " nothing" : wanted) << ", but pixel (" << x
                       << ", " << y << ") differs";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

ScreenWatch::ScreenWatch() : bitmap(makeBitmap(screenWidth, screenHeight, makecol(0, 0, 0))) {
    activeWatch = this;
    screen = bitmap.get();
}

ScreenWatch::~ScreenWatch() {
    // The screen is reset before the members free the bitmap it points at.
    screen = nullptr;
    activeWatch = nullptr;
}

void ScreenWatch::keepPicture(std::uint32_t requested) {
    // Reached only through activeWatch, so a watch must be alive whenever the program pauses.
    ScreenWatch& watch = *activeWatch;
    // A separate 24-bit copy, owned by pictures, keeps this frame before the shared bitmap is
    // cleared for the next one.
    BITMAP* picture = create_bitmap_ex(24, screenWidth, screenHeight);
    blit(watch.bitmap.get(), picture, 0, 0, 0, 0, screenWidth, screenHeight);
    watch.pictures.emplace_back(picture);
    watch.milliseconds += requested;
    clear_to_color(watch.bitmap.get(), makecol(0, 0, 0));
}

::testing::AssertionResult ScreenWatch::pauseShowed(int index,
                                                    std::initializer_list<ScreenWatch::Text> texts) const {
    if (index < 0 || index >= pauses()) {
        return ::testing::AssertionFailure() << "no pause " << index << " of " << pauses();
    }
    return showsExactly(pictures[static_cast<std::size_t>(index)].get(), texts);
}

::testing::AssertionResult ScreenWatch::showsNow(std::initializer_list<ScreenWatch::Text> texts) const {
    return showsExactly(bitmap.get(), texts);
}

void ScreenWatch::forget() {
    pictures.clear();
    milliseconds = 0;
    clear_to_color(bitmap.get(), makecol(0, 0, 0));
}

} // namespace partsprite::test
