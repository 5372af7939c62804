/*
 * Counts pauses in two file-level variables that the handler updates, so only one counter may live
 * at a time.
 */
#include "support/PauseCounter.h"

namespace partsprite::test {

namespace {

int pauseCount = 0;
std::uint64_t pausedMilliseconds = 0;

void countPause(std::uint32_t milliseconds) {
    ++pauseCount;
    pausedMilliseconds += milliseconds;
}

// The counting pause, with the counts back at zero.
SleepHandler countingFromZero() {
    // Reset before the handler is handed on, so each new counter starts at zero even after an
    // earlier one.
    pauseCount = 0;
    pausedMilliseconds = 0;
    return countPause;
}

} // namespace

PauseCounter::PauseCounter() : counting(countingFromZero()) {}

PauseCounter::~PauseCounter() = default;

int PauseCounter::pauses() const {
    return pauseCount;
}

std::uint64_t PauseCounter::milliseconds() const {
    return pausedMilliseconds;
}

} // namespace partsprite::test
