#include "tool/GifDelays.h"

namespace partsprite {

namespace {

constexpr std::uint64_t ticksPerSecond = 60;
constexpr std::uint64_t hundredthsPerSecond = 100;

// The hundredth nearest to `ticks`, halves rounded up.
std::uint64_t nearestHundredth(std::uint64_t ticks) {
    return (ticks * hundredthsPerSecond + ticksPerSecond / 2) / ticksPerSecond;
}

} // namespace

std::vector<std::uint32_t> GifDelays::hundredths(const std::vector<std::uint32_t>& ticks) {
    std::vector<std::uint32_t> delays;
    delays.reserve(ticks.size());
    std::uint64_t elapsed = 0;
    std::uint64_t written = 0;
    for (const std::uint32_t frame : ticks) {
        elapsed += frame;
        const std::uint64_t end = nearestHundredth(elapsed);
        delays.push_back(static_cast<std::uint32_t>(end - written));
        written = end;
    }
    return delays;
}

} // namespace partsprite
