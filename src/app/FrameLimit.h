#pragma once

#include <cstdint>

namespace partsprite {

/// How many frames a run of the program or the editor draws before it ends by itself, from the
/// environment variable PARTSPRITE_END_AFTER_FRAMES. For tests that must know a run got through
/// its loading and its first frames, which no wait of a fixed time tells on a busy machine.
class FrameLimit {
public:
    /// The positive count PARTSPRITE_END_AFTER_FRAMES gives (at most `most`), or 0 for no limit
    /// when it is unset or no such number.
    static std::uint64_t fromEnvironment();

    static constexpr std::uint64_t most = 1000000000;
};

} // namespace partsprite
