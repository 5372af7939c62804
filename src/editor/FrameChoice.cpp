/*
 * Keeps the frames chosen on the timeline: `click` changes the set from mouse input, and `follow`
 * trims it to the document.
 */
#include "editor/FrameChoice.h"

#include <algorithm>

namespace partsprite {

void FrameChoice::click(int frame, bool range, bool toggle) {
    if (range && anchor) {
        chosen.clear();
        // For example, with anchor 5, a Shift+click on 2 chooses 2 to 5. The anchor stays where it
        // was for the next Shift+click.
        for (int i = std::min(*anchor, frame); i <= std::max(*anchor, frame); ++i) {
            chosen.insert(i);
        }
        return;
    }
    anchor = frame;
    if (!toggle) {
        chosen = {frame};
    } else if (!chosen.erase(frame)) {
        chosen.insert(frame);
    }
}

void FrameChoice::follow(std::size_t frames, int frame) {
    const bool beyond = !chosen.empty() && *chosen.rbegin() >= static_cast<int>(frames);
    if (frame < 0) {
        chosen.clear();
        anchor.reset();
    } else if (beyond || !holds(frame)) {
        chosen = {frame};
        anchor = frame;
    }
}

} // namespace partsprite
