#include "scene/Animation.h"

#include <ostream>

namespace partsprite {

AnimationDirection Animation::playedDirection() const {
    return directionNamed(direction).value_or(AnimationDirection::forward);
}

std::vector<std::size_t> Animation::playOrder() const {
    const std::size_t count = frames.size();
    std::vector<std::size_t> order;
    order.reserve(count == 0 ? 0 : 2 * count);
    switch (playedDirection()) {
    case AnimationDirection::forward:
        for (std::size_t i = 0; i < count; ++i) {
            order.push_back(i);
        }
        break;
    case AnimationDirection::reverse:
        for (std::size_t i = count; i > 0; --i) {
            order.push_back(i - 1);
        }
        break;
    case AnimationDirection::pingPong:
        for (std::size_t i = 0; i < count; ++i) {
            order.push_back(i);
        }
        // Back down to frame 1: frame 0 starts the next turn.
        for (std::size_t i = count >= 2 ? count - 2 : 0; i >= 1; --i) {
            order.push_back(i);
        }
        break;
    }
    return order;
}

void PrintTo(const Animation& animation, std::ostream* os) {
    *os << "{'" << animation.name << "', " << animation.direction << ",";
    for (const AnimationFrame& frame : animation.frames) {
        *os << ' ';
        PrintTo(frame, os);
    }
    *os << '}';
}

} // namespace partsprite
