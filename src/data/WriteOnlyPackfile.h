#pragma once

#include <allegro.h>

#include <vector>

namespace partsprite {

class StagedFile;

/// A packfile that hands every byte the library writes to `file`, which checks each write, so
/// that a full disk is seen however the library's writer treats the results of its writes; it
/// reports the staged file's failure as its own error. Null when the library has no memory for
/// it. Closed with pack_fclose, which leaves `file` open; nothing can be read or sought in it.
PACKFILE* writeOnlyPackfile(StagedFile& file);

/// As above, appending every byte to `bytes`, for what is packed in memory before it is stored.
PACKFILE* writeOnlyPackfile(std::vector<unsigned char>& bytes);

} // namespace partsprite
