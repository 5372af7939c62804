#pragma once

#include <nlohmann/json.hpp>

namespace partsprite {

struct AtlasFrame;
struct AtlasModel;
struct AtlasRect;

/// What every JSON layout of the atlas writes alike, so that engines reading one layout or another
/// find the same numbers: rectangles, and a frame's place, trim, size, pivot and duration.
struct AtlasJson {
    using Json = nlohmann::ordered_json;

    /// {"x", "y", "w", "h"} in pixels.
    static Json rectangle(const AtlasRect& rect);
    /// A frame of `model` as engines read it: frame, rotated, trimmed, spriteSourceSize, sourceSize,
    /// pivot (and the same point as anchor) and duration in milliseconds, in that order, then for
    /// a variant's frame the variant's name, which engines' loaders pass over.
    static Json frame(const AtlasModel& model, const AtlasFrame& frame);
};

} // namespace partsprite
