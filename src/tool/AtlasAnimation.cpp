#include "tool/AtlasAnimation.h"

namespace partsprite {

std::string AtlasAnimation::frameName(const std::string& animation, std::size_t index) {
    return animation + " #" + std::to_string(index);
}

std::vector<AtlasAnimation::Shown> AtlasAnimation::turn() const {
    const std::size_t count = to - from + 1;
    std::vector<Shown> shown;
    std::vector<bool> seen(count, false);
    for (const std::size_t i : turnOrder(direction, count)) {
        // Numbered by its place in the turn when seen before: past the frames' own numbers, since
        // only ping-pong shows a frame twice, and then on its way back, after every frame.
        const bool again = seen[i];
        shown.push_back({from + i, frameName(name, again ? shown.size() : i), again});
        seen[i] = true;
    }
    return shown;
}

} // namespace partsprite
