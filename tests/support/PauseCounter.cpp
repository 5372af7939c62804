#include "support/PauseCounter.h"

namespace partsprite::test {

namespace {

int pauseCount = 0;
std::uint64_t pausedMilliseconds = 0;

void countPause(std::uint32_t milliseconds) {
    ++pauseCount;
    pausedMilliseconds += milliseconds;
}

} // namespace

PauseCounter::PauseCounter() {
    pauseCount = 0;
    pausedMilliseconds = 0;
    previous = setSleepHandler(countPause);
}

PauseCounter::~PauseCounter() {
    setSleepHandler(previous);
}

int PauseCounter::pauses() const {
    return pauseCount;
}

std::uint64_t PauseCounter::milliseconds() const {
    return pausedMilliseconds;
}

} // namespace partsprite::test
