#pragma once

#include "scene/CombinedVariant.h"
#include "scene/Figure.h"
#include "scene/VariantPictures.h"
#include "sprite/Sprite.h"
#include "sprite/SpritePart.h"

#include <allegro.h>

#include <cstdint>
#include <unordered_map>

namespace partsprite {

class SpritePartList;

/// A variant as the tools draw it: a sprite dressed in the variant's skin, and its figure drawn
/// with the variant's pictures. Every part that the skin brings in is looked up in the catalogue
/// once, and every recoloured or flipped picture made once (VariantPictures), however many frames
/// show them. Not copyable: the figures it gives point into it.
class VariantFigures {
public:
    /// `catalogue` (not owned) must outlive this.
    VariantFigures(CombinedVariant variant, const SpritePartList& catalogue)
        : made(std::move(variant)), parts(catalogue) {}
    VariantFigures(const VariantFigures&) = delete;
    VariantFigures& operator=(const VariantFigures&) = delete;

    const CombinedVariant& variant() const { return made.variant(); }
    VariantPictures& pictures() { return made; }

    /// A copy of `assembled` (a sprite as it stands assembled, the program's part swap's states
    /// included) whose slots in use show the parts that the skin draws instead of theirs, each
    /// keeping its slot's offsets, and chained to the copy's own slots. A part the catalogue lacks
    /// is the default part, as a quiet assembly gives it (the check names such a skin).
    Sprite dressed(const Sprite& assembled);

    /// The figure of `assembled` under the variant: dressed, cut from `sheets` (not owned) and drawn
    /// with the variant's pictures; it must outlive neither this nor `sheets`.
    Figure figureOf(const Sprite& assembled, const DATAFILE* sheets);

private:
    const SpritePart& partOf(std::int32_t id);

    VariantPictures made;
    const SpritePartList& parts;
    std::unordered_map<std::int32_t, SpritePart> looked;
};

} // namespace partsprite
