#pragma once

#include "scene/Animation.h"
#include "scene/PivotRecord.h"
#include "scene/Variant.h"
#include "sprite/Sprite.h"
#include "sprite/SpritePart.h"

#include <span>

namespace partsprite {

/// The records of a folder's text files as a writer reads them, each list in file order, held by
/// whoever keeps them (not owned).
struct RecordsView {
    std::span<const SpritePart> parts;
    std::span<const Sprite> sprites;
    std::span<const Animation> animations;
    std::span<const PivotRecord> pivots;
    std::span<const Variant> variants;
};

} // namespace partsprite
