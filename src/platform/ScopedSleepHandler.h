#pragma once

#include "platform/Sleep.h"

#include <cstdint>

namespace partsprite {

/// While alive, the program's pause runs `handler` instead (by default one that returns at once,
/// which turns the loaders' and lookups' pauses off); the handler before it comes back at the end.
/// Main thread only; switches nest, each giving back what it found.
class ScopedSleepHandler {
public:
    explicit ScopedSleepHandler(SleepHandler handler = [](std::uint32_t) {})
        : previous(setSleepHandler(handler)) {}
    ~ScopedSleepHandler() { setSleepHandler(previous); }
    ScopedSleepHandler(const ScopedSleepHandler&) = delete;
    ScopedSleepHandler& operator=(const ScopedSleepHandler&) = delete;

private:
    SleepHandler previous;
};

} // namespace partsprite
