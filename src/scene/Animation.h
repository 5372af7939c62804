#pragma once

#include "scene/AnimationDirection.h"
#include "scene/AnimationFrame.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// One animation of animations.txt: a name, the direction it plays in and its frames, each a
/// sprite of the sprite list by id and a duration. The direction is kept as the file spells it,
/// so that a word the players do not know is written back as it was read and the check can name
/// it; such an animation plays forward.
struct Animation {
    /// The most frames an animation keeps; the file's older form keeps at most `firstFormFrames`.
    static constexpr std::size_t maxFrames = 256;
    static constexpr std::size_t firstFormFrames = 10;

    std::string name;
    /// "forward", "reverse" or "ping-pong"; anything else was read from a damaged file.
    std::string direction = directionWord(AnimationDirection::forward);
    std::vector<AnimationFrame> frames;

    /// The direction the animation is played in: its own, or forward for a word no player knows.
    AnimationDirection playedDirection() const;
    /// Whether the direction is one the players know.
    bool hasKnownDirection() const { return directionNamed(direction).has_value(); }
    void setDirection(AnimationDirection played) { direction = directionWord(played); }

    /// The frames' indices in the order one turn of the loop shows them: 0 to n-1 forward, n-1 to 0
    /// in reverse, and 0 to n-1 then n-2 down to 1 ping-pong, so that the loop shows neither end
    /// twice in a row. Empty for no frames.
    std::vector<std::size_t> playOrder() const;

    bool operator==(const Animation&) const = default;
};

void PrintTo(const Animation& animation, std::ostream* os);

} // namespace partsprite
