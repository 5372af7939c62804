#pragma once

#include "folder/TextReview.h"
#include "sprite/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace partsprite {

/// The references across the files: the part ids of the sprite list against the catalogue's
/// parts, and the parts that the program's animation swaps in sprite 1.
class ReferenceCheck {
public:
    /// The cell size of a part, in pixels of its sheet.
    struct CellSize {
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        bool operator==(const CellSize&) const = default;
    };

    /// The cells of the two parts that the animation swaps (parts 1 and 5, as the program finds
    /// them), when both records were read whole.
    struct SwapPair {
        CellSize standing;
        CellSize swapped;
    };

    /// `catalogueIds`: the ids of every part the catalogue's list holds, in any order.
    explicit ReferenceCheck(std::vector<std::int32_t> catalogueIds, std::optional<SwapPair> swapPair = {});

    bool inCatalogue(std::int32_t id) const;

    /// Every part id that `sprite`, a sound record the sprite list's `review` has just read, uses.
    void checkPartIds(TextReview& review, const Sprite& sprite) const;

    /// The animation's parts in `shown`, the sprite 1 that the program finds, with the findings
    /// at `offset` of the sprite list.
    void checkAnimation(TextReview& review, const Sprite& shown, std::size_t offset) const;

private:
    // Sorted, without repeats: a look-up is a binary search, and the ids take a fraction of the
    // memory of a hashed set.
    std::vector<std::int32_t> partIds;
    std::optional<SwapPair> pair;
};

} // namespace partsprite
