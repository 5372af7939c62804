#pragma once

#include <cstdint>
#include <vector>

namespace partsprite {

/// GIF delays for frames timed in ticks of the program's 60 Hz timer. A GIF counts whole
/// hundredths of a second, so each frame's delay is where its end falls, rounded, less where the
/// frame before ended: the rounding is carried from frame to frame and the loop keeps its exact
/// length to the nearest hundredth (three frames of one tick are 2, 1 and 2 hundredths).
class GifDelays {
public:
    /// Hundredths per frame of `ticks` (one entry per frame); at least 1 for a frame of 1 tick or more.
    static std::vector<std::uint32_t> hundredths(const std::vector<std::uint32_t>& ticks);
    /// The same carry in milliseconds, for formats that count them (three frames of one tick are
    /// 17, 16 and 17 ms; 21 ticks are 350 ms).
    static std::vector<std::uint32_t> milliseconds(const std::vector<std::uint32_t>& ticks);
};

} // namespace partsprite
