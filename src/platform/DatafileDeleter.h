#pragma once

#include <allegro.h>

namespace partsprite {

/// Unloads a datafile that `load_datafile` gave, for the `std::unique_ptr` that owns it.
struct DatafileDeleter {
    void operator()(DATAFILE* data) const { unload_datafile(data); }
};

} // namespace partsprite
