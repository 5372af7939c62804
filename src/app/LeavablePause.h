#pragma once

#include <cstdint>

namespace partsprite {

/// The program's pause while it loads, which the user can leave: the loaders pause a second per
/// record, so a count of a billion would otherwise hold the window for decades with the close
/// button and F12 both dead.
class LeavablePause {
public:
    /// Thrown out of the pause, and so out of the load, when the user asked to leave.
    struct Left {};

    /// Pauses `milliseconds` ms as `sleepFor` does, looking at the close button and F12 every few
    /// milliseconds; throws `Left` as soon as the close button was pressed or F12 is down.
    static void pause(std::uint32_t milliseconds);

    /// How often the pause looks, in ms.
    static constexpr std::uint32_t sliceMilliseconds = 10;
};

} // namespace partsprite
