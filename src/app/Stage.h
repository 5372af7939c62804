#pragma once

#include <allegro.h>

namespace partsprite {

/// What start-up leaves for the rest of the run. None of it is owned here: the program keeps all
/// three until the process ends and never releases them.
struct Stage {
    /// The loaded datafile; its other entries are the sprite sheets.
    DATAFILE* data = nullptr;
    /// Entry 0 of `data`, at least 640x480.
    BITMAP* background = nullptr;
    /// Screen-sized; every frame is composed on it.
    BITMAP* backBuffer = nullptr;
};

} // namespace partsprite
