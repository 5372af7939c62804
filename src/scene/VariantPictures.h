#pragma once

#include "platform/BitmapDeleter.h"
#include "scene/ColourMap.h"
#include "scene/CombinedVariant.h"
#include "scene/Figure.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace partsprite {

/// The pictures that a variant draws figures with, each made once and kept: a part's cell copied,
/// recoloured by the colours that part takes and flipped when the variant mirrors. An export draws
/// every frame of every variant, and a part is in many frames; the recolour of a picture is done
/// once per picture and variant rather than once per frame. Not copyable: figures point into it.
class VariantPictures {
public:
    explicit VariantPictures(CombinedVariant variant) : applied(std::move(variant)) {}
    VariantPictures(const VariantPictures&) = delete;
    VariantPictures& operator=(const VariantPictures&) = delete;

    const CombinedVariant& variant() const { return applied; }

    /// `plain` (a figure of a sprite whose skin the variant has been applied to, see
    /// CombinedVariant::applySkin) drawn under the variant: each piece's picture recoloured for
    /// its part, and, when the variant mirrors, flipped with the figure about the line x = 0 (see
    /// Figure::Box::mirrored). A piece the variant leaves as it is keeps its sheet; the others'
    /// pictures are owned here, so the figure must not outlive this, nor `plain`'s sheets. Throws
    /// std::bad_alloc when a picture cannot be made.
    Figure figureOf(const Figure& plain);

    /// How many pictures have been made so far.
    std::size_t picturesMade() const { return pictures.size(); }

private:
    // A part's picture: its sheet and cell, and which of the colour maps it takes.
    using Key =
        std::tuple<const BITMAP*, std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::size_t>;

    /// The index in `maps` of the colours that the pixels of part `drawn` take.
    std::size_t mapOf(std::int32_t drawn);

    CombinedVariant applied;
    // The distinct colour maps that parts take, and each part's, as they are first asked for.
    std::vector<ColourMap> maps;
    std::unordered_map<std::int32_t, std::size_t> partMaps;
    std::map<Key, std::unique_ptr<BITMAP, BitmapDeleter>> pictures;
};

} // namespace partsprite
