#pragma once

#include <png.h>

namespace partsprite {

class StagedFile;

/// A libpng write struct whose bytes go to `file`, which checks each write: a failed write jumps
/// to the struct's png_jmpbuf with the cause kept in `file`, and libpng prints nothing of its own.
/// Null when libpng has no memory for it; freed with png_destroy_write_struct.
png_structp stagedPngWriter(StagedFile& file);

} // namespace partsprite
