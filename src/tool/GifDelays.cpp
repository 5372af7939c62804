/*
 * Turns frame lengths in 60 Hz ticks into delays per frame, in hundredths or milliseconds, and
 * carries the rounding from frame to frame.
 */
#include "tool/GifDelays.h"

namespace partsprite {

namespace {

constexpr std::uint64_t ticksPerSecond = 60;

// The unit nearest to `ticks`, halves rounded up.
std::uint64_t nearestUnit(std::uint64_t ticks, std::uint64_t unitsPerSecond) {
    // Adding 30 ticks, half of 60, before the division rounds halves up: 1 tick at 100 gives (100
    // + 30) / 60 = 2.
    return (ticks * unitsPerSecond + ticksPerSecond / 2) / ticksPerSecond;
}

std::vector<std::uint32_t> carried(const std::vector<std::uint32_t>& ticks, std::uint64_t unitsPerSecond) {
    std::vector<std::uint32_t> delays;
    delays.reserve(ticks.size());
    std::uint64_t elapsed = 0;
    std::uint64_t written = 0;
    for (const std::uint32_t frame : ticks) {
        elapsed += frame;
        const std::uint64_t end = nearestUnit(elapsed, unitsPerSecond);
        // `elapsed` only grows, so `end` is never below `written`; ticks 1, 1, 1 at 100 end at 2,
        // 3 and 5, which gives 2, 1 and 2.
        delays.push_back(static_cast<std::uint32_t>(end - written));
        written = end;
    }
    return delays;
}

} // namespace

std::vector<std::uint32_t> GifDelays::hundredths(const std::vector<std::uint32_t>& ticks) {
    return carried(ticks, 100);
}

std::vector<std::uint32_t> GifDelays::milliseconds(const std::vector<std::uint32_t>& ticks) {
    return carried(ticks, 1000);
}

} // namespace partsprite
