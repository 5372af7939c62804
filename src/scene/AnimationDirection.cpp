#include "scene/AnimationDirection.h"

namespace partsprite {

const char* directionWord(AnimationDirection direction) {
    switch (direction) {
    case AnimationDirection::reverse:
        return "reverse";
    case AnimationDirection::pingPong:
        return "ping-pong";
    case AnimationDirection::forward:
        break;
    }
    return "forward";
}

std::optional<AnimationDirection> directionNamed(std::string_view word) {
    for (const AnimationDirection direction :
         {AnimationDirection::forward, AnimationDirection::reverse, AnimationDirection::pingPong}) {
        if (word == directionWord(direction)) {
            return direction;
        }
    }
    return std::nullopt;
}

} // namespace partsprite
