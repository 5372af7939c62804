/*
 * Converts between frame indices and pixels of the strip, keeping `first` between 0 and
 * `lastFirst` so that the strip stays filled whenever there are enough frames.
 */
#include "editor/TimelineStrip.h"

#include <algorithm>

namespace partsprite {

std::size_t TimelineStrip::visible() const {
    // A width of 120 shows 2 whole thumbnails; a width under 50 still shows 1.
    return static_cast<std::size_t>(std::max(1, stripWidth / pitch));
}

std::size_t TimelineStrip::lastFirst() const {
    return frames > visible() ? frames - visible() : 0;
}

void TimelineStrip::setCount(std::size_t count) {
    frames = count;
    // With 10 frames, 4 shown and `first` 6, dropping to 5 frames pulls `first` back to 1.
    first = std::min(first, lastFirst());
}

std::optional<std::size_t> TimelineStrip::frameAt(int x) const {
    if (x < 0 || x >= stripWidth) {
        return std::nullopt;
    }
    const std::size_t frame = first + static_cast<std::size_t>(x / pitch);
    // The second test drops a partly shown thumbnail past the last whole one.
    if (frame >= frames || frame >= first + visible()) {
        return std::nullopt;
    }
    return frame;
}

std::optional<std::size_t> TimelineStrip::placeAt(int x) const {
    if (frames == 0) {
        return std::nullopt;
    }
    if (x < 0) {
        return first;
    }
    // `first` is below `frames`, so the minimum is at least `first` + 1 and subtracting one cannot
    // wrap.
    const std::size_t shownLast = std::min(frames, first + visible()) - 1;
    return std::min(first + static_cast<std::size_t>(x / pitch), shownLast);
}

int TimelineStrip::leftOf(std::size_t frame) const {
    return (static_cast<int>(frame) - static_cast<int>(first)) * pitch;
}

void TimelineStrip::scrollBy(int by) {
    const long moved = static_cast<long>(first) + by;
    first = static_cast<std::size_t>(std::clamp(moved, 0L, static_cast<long>(lastFirst())));
}

void TimelineStrip::scrollToShow(std::size_t frame) {
    if (frame < first) {
        first = frame;
    } else if (frame >= first + visible()) {
        // With 4 shown, frame 9 makes `first` 6, so frame 9 is the last one shown.
        first = frame + 1 - visible();
    }
    first = std::min(first, lastFirst());
}

} // namespace partsprite
