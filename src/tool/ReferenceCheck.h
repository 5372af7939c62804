#pragma once

#include "sprite/Sprite.h"
#include "tool/TextReview.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace partsprite {

/// The references across the files: the part ids of the sprite list against the catalogue's
/// parts, and the parts that the program's animation swaps in sprite 1.
class ReferenceCheck {
public:
    /// `catalogueIds`: the ids of every part the catalogue's list holds, in any order.
    explicit ReferenceCheck(std::vector<std::int32_t> catalogueIds);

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
};

} // namespace partsprite
