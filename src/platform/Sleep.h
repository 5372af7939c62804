#pragma once

#include <cstdint>

namespace partsprite {

/// Signature of a pause: blocks the caller for about `milliseconds` ms.
using SleepHandler = void (*)(std::uint32_t milliseconds);

/// Blocks the calling thread for about `milliseconds` ms. This is the program's only pause; the
/// loaders and the lookup misses call it with 1000.
void sleepFor(std::uint32_t milliseconds);

/// Makes `sleepFor` call `handler` instead of pausing (null restores the real pause) and returns
/// the handler that was in place. Meant for tests, which count pauses instead of waiting for them.
SleepHandler setSleepHandler(SleepHandler handler);

} // namespace partsprite
