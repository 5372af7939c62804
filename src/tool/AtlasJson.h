#pragma once

#include "scene/AnimationDirection.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace partsprite {

struct AtlasAnimation;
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
    /// The names of the frames one turn of `animation` shows, in that order: what engines that know
    /// no direction play (every frame shown again by its own name, as `AtlasAnimation::turn` gives).
    static Json turnNames(const AtlasAnimation& animation);
    /// A frame tag: frames `from` to `to` of the layout's order under `name`, with the direction in
    /// the words of Aseprite's tags ("forward", "reverse", "pingpong"), which its loaders apply.
    static Json frameTag(const std::string& name, std::size_t from, std::size_t to,
                         AnimationDirection direction);
};

} // namespace partsprite
