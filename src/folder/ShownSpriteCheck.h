#pragma once

#include "data/SpritePartList.h"
#include "folder/TextReview.h"
#include "sprite/Sprite.h"

#include <cstddef>
#include <string>

namespace partsprite {

/// What the program's own animation does to sprite 1 that its record does not show: the slot-1
/// offsets that the swap replaces, and slots that fall outside the screen where the program
/// draws sprite 1 at start (its root where assembly puts it, at the root part's catalogue
/// position).
class ShownSpriteCheck {
public:
    /// Loads the catalogue at `partsPath` as the program does (a damaged count stopped after one
    /// record made from held values), quietly.
    explicit ShownSpriteCheck(const std::string& partsPath);

    /// The findings for `shown`, the sound record of sprite 1 that the sprite list's `review`
    /// has just read, at `offset` of the sprite list.
    void check(TextReview& review, const Sprite& shown, std::size_t offset) const;

private:
    SpritePartList catalogue;
};

} // namespace partsprite
