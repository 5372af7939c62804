/*
 * Reads the frame count from PARTSPRITE_END_AFTER_FRAMES, or returns 0 for no limit when the
 * variable is unset or its value is rejected.
 */
#include "app/FrameLimit.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace partsprite {

std::uint64_t FrameLimit::fromEnvironment() {
    const char* asked = std::getenv("PARTSPRITE_END_AFTER_FRAMES");
    if (asked == nullptr) {
        return 0;
    }
    std::uint64_t frames = 0;
    const char* end = asked + std::strlen(asked);
    const auto [stop, error] = std::from_chars(asked, end, frames);
    // The whole value must be digits only: "", "12x", "-3", "+5" and a count above `most` all give
    // 0, the same as "0" itself.
    if (asked == end || error != std::errc() || stop != end || frames > most) {
        return 0;
    }
    return frames;
}

} // namespace partsprite
