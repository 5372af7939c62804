#pragma once

#include <allegro.h>

#include <string>

namespace partsprite {

/// Whether `path` ends in an extension the tool can write (.png, .bmp, .pcx, .tga, in any case).
bool isPictureName(const std::string& path);

/// Writes `picture` to `path`: PNG for .png, otherwise the format the library's save_bitmap
/// picks by the extension. The picture goes to a temporary file beside `path` that replaces it
/// only once complete, so a failed write leaves `path` as it was. Returns why it failed, or an
/// empty string. Needs the PNG type registered (register_png_file_type).
std::string savePicture(BITMAP* picture, const std::string& path);

} // namespace partsprite
