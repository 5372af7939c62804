#pragma once

#include <iosfwd>
#include <string>

namespace partsprite {

/// One picture of an atlas: the file a description names and its size in pixels.
struct AtlasPage {
    /// The picture's file name, as a description beside it names it (no folder).
    std::string image;
    int width = 0;
    int height = 0;

    bool operator==(const AtlasPage&) const = default;
};

void PrintTo(const AtlasPage& page, std::ostream* os);

} // namespace partsprite
