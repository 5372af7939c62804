#pragma once

#include <allegro.h>

#include <string>

namespace partsprite {

/// Whether `path` ends in an extension the tool can write (.png, .bmp, .pcx, .tga, in any case).
bool isPictureName(const std::string& path);

/// Writes `picture` to `path` in the format its extension names (.png, .bmp, .pcx, .tga). The
/// picture goes to a fresh temporary file beside `path` that replaces it only once complete, so a
/// failed write leaves `path` as it was. Returns why it failed ("no space left on the device"),
/// or an empty string. With `maskTransparent`, a PNG keeps the mask colour (magenta) as
/// transparent pixels; the other formats, which hold no transparency, keep it as a colour.
std::string savePicture(BITMAP* picture, const std::string& path, bool maskTransparent = false);

} // namespace partsprite
