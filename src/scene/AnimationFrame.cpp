/*
 * Writes a frame as its sprite id and tick count, for test failure output.
 */
#include "scene/AnimationFrame.h"

#include <ostream>

namespace partsprite {

void PrintTo(const AnimationFrame& frame, std::ostream* os) {
    *os << "{sprite " << frame.spriteId << ", " << frame.ticks << " ticks}";
}

} // namespace partsprite
