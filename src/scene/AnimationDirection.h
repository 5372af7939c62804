#pragma once

#include <optional>
#include <string_view>

namespace partsprite {

/// The order in which an animation shows its frames, looped: forward (first to last), reverse
/// (last to first) or ping-pong (first to last and back, each end shown once per turn).
enum class AnimationDirection { forward, reverse, pingPong };

/// The word animations.txt spells the direction with: "forward", "reverse" or "ping-pong".
const char* directionWord(AnimationDirection direction);
/// The direction spelled `word` (exactly, in lower case), or none.
std::optional<AnimationDirection> directionNamed(std::string_view word);

} // namespace partsprite
