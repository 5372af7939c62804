#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace partsprite {

/// An animation of the atlas: a run of consecutive frames, played forward and looped.
struct AtlasAnimation {
    /// "swap" for the program's part swap of sprite 1, else the name in animations.txt.
    std::string name;
    /// Its first and last frame, indices in the model's frames; `to` is never below `from`.
    std::size_t from = 0;
    std::size_t to = 0;

    bool operator==(const AtlasAnimation&) const = default;
};

void PrintTo(const AtlasAnimation& animation, std::ostream* os);

} // namespace partsprite
