#pragma once

#include <allegro.h>

#include <string>

namespace partsprite {

/// Loads the datafile at `path` the way the program does, first reading it in a child process so
/// that a damaged file cannot crash the caller, but also when its background does not serve (the
/// caller asks backgroundProblem). Returns it (the caller unloads it), or null with `error` set
/// to "cannot read PATH: reason".
DATAFILE* loadToolData(const std::string& path, std::string& error);

} // namespace partsprite
