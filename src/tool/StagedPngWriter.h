#pragma once

#include <png.h>

#include <cstdint>
#include <functional>

namespace partsprite {

class StagedFile;

/// A libpng write struct whose bytes go to `file`, which checks each write: a failed write jumps
/// to the struct's png_jmpbuf with the cause kept in `file`, and libpng prints nothing of its own.
/// Null when libpng has no memory for it; freed with png_destroy_write_struct.
png_structp stagedPngWriter(StagedFile& file);

/// Encodes `height` rows of `width` 8-bit pixels of `colourType` (PNG_COLOR_TYPE_RGB or _RGBA) into
/// `file`, each row asked of `rowAt` in turn, which gives null when it cannot (and says why through
/// `file`). False when a row was not had or a write failed, the cause then kept in `file`.
bool encodeStagedPng(StagedFile& file, int width, int height, int colourType,
                     const std::function<const std::uint8_t*(int)>& rowAt);

} // namespace partsprite
