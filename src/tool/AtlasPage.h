#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace partsprite {

/// One picture of an atlas: the file a description names and its size in pixels.
struct AtlasPage {
    /// The picture's file name, as a description beside it names it (no folder).
    std::string image;
    int width = 0;
    int height = 0;

    /// The file name of page `page` of an atlas whose first page is `first` (NAME.png):
    /// NAME.png itself for page 0, then NAME-1.png, NAME-2.png and on, in the folder of `first`.
    static std::string pictureOf(const std::string& first, std::size_t page);

    bool operator==(const AtlasPage&) const = default;
};

void PrintTo(const AtlasPage& page, std::ostream* os);

} // namespace partsprite
