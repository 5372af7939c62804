#include "app/LeavablePause.h"

#include "app/Startup.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace partsprite {

namespace {

bool asked() {
    // The library keeps `key` up to date from its own input thread, and the close button's
    // callback only sets the flag, so both can be read while the main thread waits.
    return closeRequested.load() || key[KEY_F12] != 0;
}

} // namespace

void LeavablePause::pause(std::uint32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    // One deadline for the whole pause, so that the slices add up to the pause asked for.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (asked()) {
            throw Left{};
        }
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            return;
        }
        std::this_thread::sleep_for(
            std::min<Clock::duration>(end - now, std::chrono::milliseconds(sliceMilliseconds)));
    }
}

} // namespace partsprite
