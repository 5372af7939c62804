#pragma once

#include "data/SpritePartList.h"
#include "scene/Figure.h"
#include "scene/Variant.h"
#include "scene/VariantPictures.h"
#include "sprite/Sprite.h"

#include <allegro.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace partsprite {

/// The editor's views of a figure under a variant: its skin applied, its pictures recoloured and
/// flipped by the data layer's VariantPictures, which are made once per variant and kept while
/// the variant and the sheets stay as they are, so that a redraw or a playing animation costs no
/// recolour. A mirrored figure is flipped in place, within the box the plain figure fills, so that
/// it stays where the author laid the sprite out.
class VariantPreview {
public:
    /// The pieces of `sprite` (a record or an assembled copy; not changed) under `variant`, placed
    /// on the program's screen where the program would draw them, the skin's parts looked up in
    /// `catalogue` (a missing one draws the default part, as in the program) and cut from `data`
    /// (not owned; it and the catalogue must outlive the figure, as must this). Throws
    /// std::bad_alloc when a picture cannot be made. Only sheets of `depth` bits, the target's, draw.
    Figure placed(const Sprite& sprite, const Variant& variant, const SpritePartList& catalogue,
                  DATAFILE* data, int depth);

    /// The picture of `part` alone under `variant`'s colours and mirror (no skin: it is the part
    /// itself), its cell's corner at (0, 0) at twice its size; empty when its cell does not draw.
    /// Kept as `placed` keeps its pictures.
    Figure pieceOf(const SpritePart& part, const Variant& variant, DATAFILE* data, int depth);

    /// Drops every picture; the owner calls it when the sheets' pictures change.
    void forget();

    /// How many times the pictures were begun anew (for a new variant, datafile or `forget`).
    std::size_t rebuilds() const { return begun; }
    /// How many pictures the current variant has made so far.
    std::size_t picturesMade() const { return pictures ? pictures->picturesMade() : 0; }

private:
    /// The pictures of `variant` over `data`, begun anew when either differs from the last.
    VariantPictures& picturesOf(const Variant& variant, const DATAFILE* data);

    std::unique_ptr<VariantPictures> pictures;
    // What the pictures were made for.
    std::optional<Variant> madeFor;
    const DATAFILE* madeFrom = nullptr;
    std::size_t begun = 0;
};

} // namespace partsprite
