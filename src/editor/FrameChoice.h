#pragma once

#include <cstddef>
#include <optional>
#include <set>

namespace partsprite {

/// The frames chosen on the timeline for an edit of several at once: a click chooses one frame,
/// Ctrl+click adds or takes away one, Shift+click the run from the last frame clicked. The
/// document's one chosen frame is the last one clicked; this is the set around it.
class FrameChoice {
public:
    /// A click on frame `frame`, with Shift (`range`) or Ctrl (`toggle`) held; Shift wins when
    /// both are.
    void click(int frame, bool range, bool toggle);
    /// Follows the document: `frames` frames, `chosen` its chosen frame (-1: none). A set that no
    /// longer holds the chosen frame, or reaches past the frames, becomes the chosen frame alone.
    void follow(std::size_t frames, int chosen);

    const std::set<int>& frames() const { return chosen; }
    /// Whether frame `frame` is one of those chosen.
    bool holds(int frame) const { return chosen.count(frame) != 0; }

private:
    std::set<int> chosen;
    // Where a Shift+click's run starts: the last frame clicked without Shift.
    std::optional<int> anchor;
};

} // namespace partsprite
