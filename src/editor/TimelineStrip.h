#pragma once

#include <cstddef>
#include <optional>

namespace partsprite {

/// Where the frames of the timeline stand in its strip: one thumbnail per frame, `pitch` pixels
/// apart from the strip's left edge, the first shown being `first`. Knows nothing of the dialog;
/// positions are in pixels from the strip's left edge.
class TimelineStrip {
public:
    /// Pixels from one thumbnail's left edge to the next's; the thumbnail and the gap after it.
    static constexpr int pitch = 50;

    /// A strip `width` pixels wide (at least one thumbnail is shown however narrow it is).
    explicit TimelineStrip(int width) : stripWidth(width) {}

    /// How many thumbnails the strip shows whole at once.
    std::size_t visible() const;
    /// The frames now: the scroll is kept within them.
    void setCount(std::size_t frames);
    std::size_t count() const { return frames; }
    /// The first frame shown.
    std::size_t firstShown() const { return first; }

    /// The frame whose thumbnail holds pixel `x`, or none: the gap after a thumbnail counts as its,
    /// past the last frame or outside the strip is none.
    std::optional<std::size_t> frameAt(int x) const;
    /// The place a frame dragged to pixel `x` goes: the frame under it, the first shown left of
    /// the strip and the last frame right of the last one. None when there are no frames.
    std::optional<std::size_t> placeAt(int x) const;
    /// The left edge of frame `frame`'s thumbnail (negative or beyond the strip when not shown).
    int leftOf(std::size_t frame) const;

    /// Scrolls by `frames` (negative: towards the first), kept within the frames.
    void scrollBy(int frames);
    /// Scrolls as little as makes frame `frame` shown whole.
    void scrollToShow(std::size_t frame);

private:
    /// The largest first frame that still fills the strip.
    std::size_t lastFirst() const;

    int stripWidth = 0;
    std::size_t frames = 0;
    std::size_t first = 0;
};

} // namespace partsprite
