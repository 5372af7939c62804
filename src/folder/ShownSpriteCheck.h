#pragma once

#include "data/SpritePartList.h"
#include "folder/TextReview.h"
#include "sprite/Sprite.h"

#include <cstddef>

namespace partsprite {

/// What the program's own animation does to sprite 1 that its record does not show: the slot-1
/// offsets that the swap replaces, and slots that fall outside the screen where the program
/// draws sprite 1 at start (its root where assembly puts it, at the root part's catalogue
/// position). Holds only the parts that sprite 1 names, so that the check of a large catalogue
/// does not hold it twice.
class ShownSpriteCheck {
public:
    /// Keeps, of `catalogue` (the program's list of parts, as the catalogue's check loaded it),
    /// the part that the program's lookup finds for each part id of `shown`: sprite 1 as the
    /// sprite list's first load found it. Neither is kept.
    ShownSpriteCheck(const SpritePartList& catalogue, const Sprite& shown);

    /// The findings for `shown`, the sound record of sprite 1 that the sprite list's `review`
    /// has just read, at `offset` of the sprite list.
    void check(TextReview& review, const Sprite& shown, std::size_t offset) const;

private:
    // At most one part per id, so that a lookup finds what it finds in the whole catalogue.
    SpritePartList catalogue;
};

} // namespace partsprite
