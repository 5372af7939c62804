#pragma once

#include "platform/ScopedSleepHandler.h"

#include <cstdint>

namespace partsprite::test {

/// While alive, replaces the program's pause with one that returns at once and counts the calls
/// and the milliseconds asked for. Not reentrant: one counter at a time.
class PauseCounter {
public:
    PauseCounter();
    ~PauseCounter();
    PauseCounter(const PauseCounter&) = delete;
    PauseCounter& operator=(const PauseCounter&) = delete;

    int pauses() const;
    std::uint64_t milliseconds() const;

private:
    ScopedSleepHandler counting;
};

} // namespace partsprite::test
