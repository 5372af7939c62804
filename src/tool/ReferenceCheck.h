#pragma once

#include "data/SpriteList.h"
#include "sprite/Sprite.h"
#include "tool/TextReview.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace partsprite {

/// The references across the files: every part id of a sound sprite record against the
/// catalogue's `partIds`, and the parts that the program's animation swaps in sprite 1.
/// `records` are `sprites`' records in file order (not owned), `review` the sprite list's.
void checkReferences(TextReview& review, const std::vector<Sprite*>& records, const SpriteList& sprites,
                     const std::unordered_set<std::int32_t>& partIds);

} // namespace partsprite
