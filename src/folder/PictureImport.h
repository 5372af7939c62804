#pragma once

#include "platform/BitmapDeleter.h"

#include <allegro.h>

#include <memory>
#include <string>

namespace partsprite {

/// A picture file read for a datafile entry: its pixels at 24 bits per pixel and the NAME and
/// ORIG properties that the entry gets.
struct ImportedPicture {
    std::unique_ptr<BITMAP, BitmapDeleter> bitmap;
    /// The file's name as a symbol: "sheet1.png" gives "SHEET1_PNG".
    std::string name;
    /// The file's absolute name.
    std::string origin;
};

/// The widest and tallest picture taken, in pixels.
inline constexpr int largestPictureSide = 16384;

/// Reads the picture file `path` (PNG, BMP, PCX, TGA or LBM) with the library's loaders into
/// `picture`: pixels with alpha below 128 become the mask colour (255, 0, 255), paletted pictures
/// go through their palette. Returns why it cannot ("... is not a picture ..."), or empty.
std::string importPicture(const std::string& path, ImportedPicture& picture);

/// The symbol a datafile entry is named by for the file `path`: its file name in capitals, every
/// character that is not a letter or digit made '_'.
std::string entryNameFor(const std::string& path);

} // namespace partsprite
