#include "platform/Sleep.h"

#include <chrono>
#include <thread>

namespace partsprite {

namespace {

// The library's rest() returns at once when no system driver is installed, so the pause is built
// on the standard library: it then behaves the same in the program, in tools and in tests.
void realSleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

SleepHandler currentHandler = realSleep;

} // namespace

void sleepFor(std::uint32_t milliseconds) {
    currentHandler(milliseconds);
}

SleepHandler setSleepHandler(SleepHandler handler) {
    SleepHandler previous = currentHandler;
    currentHandler = handler != nullptr ? handler : realSleep;
    return previous;
}

} // namespace partsprite
