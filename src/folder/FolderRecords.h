#pragma once

#include "scene/Animation.h"
#include "scene/PivotRecord.h"
#include "scene/Variant.h"
#include "sprite/Sprite.h"
#include "sprite/SpritePart.h"

#include <vector>

namespace partsprite {

/// The records of a folder's text files, each list in file order (the oldest record first), as
/// they are read for editing and written back.
struct FolderRecords {
    std::vector<SpritePart> parts;
    std::vector<Sprite> sprites;
    std::vector<Animation> animations;
    std::vector<PivotRecord> pivots;
    std::vector<Variant> variants;
};

} // namespace partsprite
