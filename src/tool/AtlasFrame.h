#pragma once

#include "tool/AtlasRect.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace partsprite {

/// A frame of the atlas as engines name it: a region shown for a time, inside an untrimmed frame
/// that lines it up with the frames it is played with.
struct AtlasFrame {
    /// "sprite ID" for a sprite of the list, "NAME #N" for the Nth frame of an animation; no two
    /// frames of an atlas share one.
    std::string name;
    /// Its index in the model's regions.
    std::size_t region = 0;
    /// How long it is shown: its animation's ticks of 1/60 s in whole milliseconds, the rounding
    /// carried from frame to frame; one swap period, 350 ms, for a frame of no animation.
    std::uint32_t milliseconds = 0;
    /// The untrimmed frame (what engines call its source size), in the coordinates of its region's
    /// box, which lies inside it.
    AtlasRect source;
    /// The point engines place the frame by, in the same coordinates.
    double pivotX = 0.0;
    double pivotY = 0.0;
    /// The variant the frame shows ("red", "hat+red"); empty for the sprite as the folder has it.
    std::string variant;

    bool operator==(const AtlasFrame&) const = default;
};

void PrintTo(const AtlasFrame& frame, std::ostream* os);

} // namespace partsprite
