#include "scene/VariantFigures.h"

#include "data/SpritePartList.h"

#include <algorithm>

namespace partsprite {

const SpritePart& VariantFigures::partOf(std::int32_t id) {
    // A lookup walks the catalogue: each part the skin brings in is looked up once per variant.
    if (const auto found = looked.find(id); found != looked.end()) {
        return found->second;
    }
    const SpritePart* part = parts.find(id);
    return looked.emplace(id, part != nullptr ? *part : SpritePart()).first->second;
}

Sprite VariantFigures::dressed(const Sprite& assembled) {
    Sprite copy = assembled;
    const std::size_t inUse = std::min(copy.getPartCount(), Sprite::maxParts);
    for (std::size_t i = 0; i < inUse; ++i) {
        SpritePart& slot = *copy.getPart(i);
        // The part the slot shows, not the id stored for it: the program's swap assembles its slots
        // one swap behind the ids, and a missing id shows the default part.
        const std::int32_t drawn = variant().partDrawn(slot.getId());
        if (drawn != slot.getId()) {
            SpritePart part = partOf(drawn);
            part.setXOffset(slot.getXOffset());
            part.setYOffset(slot.getYOffset());
            slot = part;
            copy.setPartId(i, drawn);
        }
        // A copy's slots still point at the source's; chained anew to its own.
        slot.setParent(i > 0 ? copy.getPart(i - 1) : nullptr);
    }
    return copy;
}

Figure VariantFigures::figureOf(const Sprite& assembled, const DATAFILE* sheets) {
    return made.figureOf(Figure::of(dressed(assembled), sheets));
}

} // namespace partsprite
