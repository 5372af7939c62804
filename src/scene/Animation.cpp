/*
 * Turns an animation's stored direction word into the direction it plays, builds its frame order
 * from that, and prints it as its name, word and frames.
 */
#include "scene/Animation.h"

#include <ostream>

namespace partsprite {

AnimationDirection Animation::playedDirection() const {
    // A word that names no direction plays forward.
    return directionNamed(direction).value_or(AnimationDirection::forward);
}

std::vector<std::size_t> Animation::playOrder() const {
    return turnOrder(playedDirection(), frames.size());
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
