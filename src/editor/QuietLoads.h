#pragma once

#include "platform/ScopedSleepHandler.h"

#include <allegro.h>

namespace partsprite {

/// While alive, the program's loaders and lookups neither pause nor draw: they draw their status
/// texts on the library's `screen`, which in the editor is its window, so `screen` is null for
/// that long (the texts are skipped on a null target) and the pause returns at once. Main thread
/// only; nothing may draw on the screen meanwhile.
class QuietLoads {
public:
    QuietLoads() : previousScreen(screen) { screen = nullptr; }
    ~QuietLoads() { screen = previousScreen; }
    QuietLoads(const QuietLoads&) = delete;
    QuietLoads& operator=(const QuietLoads&) = delete;

private:
    BITMAP* previousScreen;
    // Declared after the screen, so the pauses come back before it does.
    ScopedSleepHandler noPauses;
};

} // namespace partsprite
