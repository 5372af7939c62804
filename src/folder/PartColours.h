#pragma once

#include "data/SpritePartList.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace partsprite {

/// Which of a few colours the pictures of the catalogue's parts hold, as the part a lookup finds
/// for each id is drawn: for the check of the colours that variants map, which a colour no
/// picture holds leaves as they are. Each cell is looked at once, however many parts share it.
class PartColours {
public:
    /// Looks for `colours` (RgbColour::packed) in every picture, and keeps what the pictures of
    /// the parts `parts` (ids) hold one by one.
    PartColours(std::vector<std::uint32_t> colours, std::vector<std::int32_t> parts);

    /// Walks the parts of `catalogue`, their cells cut from `sheets` as drawing cuts them; parts
    /// that cannot be drawn hold no colour. Neither is kept.
    void survey(const SpritePartList& catalogue, const DATAFILE* sheets);

    /// Whether any part's picture holds `colour`, one of those looked for.
    bool anyHolds(std::uint32_t colour) const;
    /// Whether the picture of part `part`, one of those asked about, holds `colour`.
    bool partHolds(std::int32_t part, std::uint32_t colour) const;

private:
    // One flag per colour looked for, in the order of `wanted`.
    using Held = std::vector<bool>;

    std::size_t indexOf(std::uint32_t colour) const;

    // Sorted, without repeats.
    std::vector<std::uint32_t> wanted;
    std::vector<std::int32_t> asked;
    Held anywhere;
    std::unordered_map<std::int32_t, Held> byPart;
};

} // namespace partsprite
