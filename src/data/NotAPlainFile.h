#pragma once

#include <sys/types.h>

#include <string>

namespace partsprite {

/// Why a name whose `st_mode` is `mode` cannot be read or replaced as a plain file ("it is a pipe,
/// not a file"), so that reads and writes word it alike; a folder is told with `folderWording`,
/// since a read and a write say it differently.
std::string notAPlainFile(mode_t mode, const char* folderWording);

} // namespace partsprite
