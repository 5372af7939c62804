#pragma once

#include "sprite/SpritePart.h"
#include "tool/TextReview.h"

#include <vector>

namespace partsprite {

/// The part catalogue's own findings: how its text reads, and ids that two records give.
/// `parts` are the catalogue's records in file order (not owned), `review` the catalogue's.
void checkCatalogue(TextReview& review, const std::vector<const SpritePart*>& parts);

} // namespace partsprite
