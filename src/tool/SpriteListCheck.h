#pragma once

#include "data/SpriteList.h"
#include "sprite/Sprite.h"
#include "tool/TextReview.h"

#include <vector>

namespace partsprite {

/// The sprite list's own findings: how its text reads, ids that two records give, sprites the
/// program never assembles, ids it assembles that no sprite has, and a missing sprite 1.
/// `records` are `sprites`' records in file order (not owned), `review` the sprite list's.
void checkSpriteList(TextReview& review, const std::vector<Sprite*>& records, const SpriteList& sprites);

} // namespace partsprite
