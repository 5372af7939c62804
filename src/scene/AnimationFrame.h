#pragma once

#include <cstdint>
#include <iosfwd>

namespace partsprite {

/// One frame of an animation of animations.txt: the sprite it shows, by id, and for how long.
struct AnimationFrame {
    std::int32_t spriteId = 0;
    /// Ticks of the 60 Hz timer, as the file keeps them; 0 is played as one tick.
    std::uint16_t ticks = 10;

    bool operator==(const AnimationFrame&) const = default;
};

void PrintTo(const AnimationFrame& frame, std::ostream* os);

} // namespace partsprite
