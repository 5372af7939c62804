#pragma once

#include "platform/BitmapDeleter.h"

#include <allegro.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

/// Reads the picture file `path` (PNG, BMP, PCX, TGA or LBM, by its name's extension) into
/// `picture`: pixels with alpha below 128 become the mask colour (255, 0, 255), paletted pictures
/// go through their palette with its colours as the file holds them. A picture past
/// PictureCanvas's limits, damaged or cut short is refused before any memory is given to it
/// beyond the file's bytes and the limits. Returns why it cannot, in one line that names `path`
/// ("PATH: the BMP file ends before its pixels do (cut short?)"), or empty.
std::string importPicture(const std::string& path, ImportedPicture& picture);

/// Decodes the picture file content `bytes` as its name's `extension` (".png", lower case) says
/// into `bitmap` at 24 bits, as importPicture does. Returns why it cannot, a phrase to follow the
/// file's name, or empty.
std::string decodePicture(const std::string& extension, std::span<const std::uint8_t> bytes,
                          std::unique_ptr<BITMAP, BitmapDeleter>& bitmap);

/// The extensions of the picture files that importPicture reads, lower case and without the dot
/// ("png"); a name's extension is matched in any case.
const std::vector<std::string>& importableExtensions();

/// The symbol a datafile entry is named by for the file `path`: its file name in capitals, every
/// character that is not a letter or digit made '_'.
std::string entryNameFor(const std::string& path);

} // namespace partsprite
