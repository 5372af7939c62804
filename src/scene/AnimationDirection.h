#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace partsprite {

/// The order in which an animation shows its frames, looped: forward (first to last), reverse
/// (last to first) or ping-pong (first to last and back, each end shown once per turn).
enum class AnimationDirection { forward, reverse, pingPong };

/// The word animations.txt spells the direction with: "forward", "reverse" or "ping-pong".
const char* directionWord(AnimationDirection direction);
/// The direction spelled `word` (exactly, in lower case), or none.
std::optional<AnimationDirection> directionNamed(std::string_view word);
/// The indices of `count` frames in the order one turn of the loop shows them played in
/// `direction`: 0 to count - 1 forward, count - 1 to 0 in reverse, and 0 to count - 1 then
/// count - 2 down to 1 ping-pong, so that the loop shows neither end twice in a row. Empty for none.
std::vector<std::size_t> turnOrder(AnimationDirection direction, std::size_t count);

} // namespace partsprite
