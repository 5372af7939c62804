#pragma once

#include "platform/BitmapDeleter.h"
#include "scene/Animation.h"
#include "tool/SpriteRender.h"

#include <allegro.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {

class SpriteList;
class SpritePartList;

/// The pictures of an animation of animations.txt: one turn of it in its direction, each frame's
/// sprite assembled from the catalogue and drawn as the program draws sprites.
class AnimationRender {
public:
    struct Frames {
        /// One picture per frame shown, in the order of the turn, with the ticks of the 60 Hz timer it lasts
        /// (at least 1).
        std::vector<std::unique_ptr<BITMAP, BitmapDeleter>> pictures;
        std::vector<std::uint32_t> ticks;
        /// Why there are no pictures (no frames, a frame of a sprite the list lacks, nothing drawn
        /// to crop to); empty when they were made. `outOfMemory` when memory ran out instead.
        std::string error;
        bool outOfMemory = false;
    };

    /// Draws every frame of one turn of `animation` with the sprites of `sprites` (neither is
    /// kept), each cut to the bounds of all frames when `crop`.
    static Frames draw(const Animation& animation, SpriteList& sprites, const SpritePartList& catalogue,
                       const SpriteRender& render, bool crop);
};

} // namespace partsprite
