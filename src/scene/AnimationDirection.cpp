/*
 * Maps directions to and from the words animations.txt uses, and lists frame indices for one turn
 * of a loop. `directionNamed` tries each direction's word from `directionWord` in turn, so one
 * spelling serves both ways.
 */
#include "scene/AnimationDirection.h"

namespace partsprite {

const char* directionWord(AnimationDirection direction) {
    switch (direction) {
    case AnimationDirection::reverse:
        return "reverse";
    case AnimationDirection::pingPong:
        return "ping-pong";
    // Forward falls through to the shared return, which also answers any value outside the enum.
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

std::vector<std::size_t> turnOrder(AnimationDirection direction, std::size_t count) {
    std::vector<std::size_t> order;
    // Twice the count covers ping-pong, the longest order, at most 2 * count - 2 indices.
    order.reserve(2 * count);
    switch (direction) {
    case AnimationDirection::forward:
        for (std::size_t i = 0; i < count; ++i) {
            order.push_back(i);
        }
        break;
    case AnimationDirection::reverse:
        // Counting from `count` down to 1 and pushing `i - 1` keeps the unsigned index from
        // wrapping below 0.
        for (std::size_t i = count; i > 0; --i) {
            order.push_back(i - 1);
        }
        break;
    // Four frames give 0, 1, 2, 3, 2, 1; with 0, 1 or 2 frames the way back adds nothing, as it
    // starts at 0.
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

} // namespace partsprite
