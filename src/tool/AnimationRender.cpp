#include "tool/AnimationRender.h"

#include "data/SpriteList.h"
#include "data/SpritePartList.h"

namespace partsprite {

AnimationRender::Frames AnimationRender::draw(const Animation& animation, SpriteList& sprites,
                                              const SpritePartList& catalogue, const SpriteRender& render,
                                              bool crop) {
    Frames result;
    const std::string name = "animation " + animation.name;
    if (animation.frames.empty()) {
        result.error = name + " has no frames";
        return result;
    }
    // Refused rather than played with a held frame: a picture of the frame before would pass for
    // the pose the author meant.
    for (std::size_t i = 0; i < animation.frames.size(); ++i) {
        if (!sprites.contains(animation.frames[i].spriteId)) {
            result.error = "frame " + std::to_string(i + 1) + " of " + name + " shows sprite " +
                           std::to_string(animation.frames[i].spriteId) +
                           ", which the sprite list does not hold";
            return result;
        }
    }
    // Each frame's sprite looked up once, however often the turn shows it.
    std::vector<const SpriteNode*> nodes;
    for (const AnimationFrame& frame : animation.frames) {
        nodes.push_back(sprites.findNode(frame.spriteId));
    }
    SpriteRender::Area area;
    for (const std::size_t i : animation.playOrder()) {
        // The copy's slots are chained anew, to its own slots, by the assembly.
        Sprite shown;
        shown = nodes[i]->getSprite();
        shown.assembleQuietly(catalogue);
        std::unique_ptr<BITMAP, BitmapDeleter> picture(render.frame(shown));
        if (picture == nullptr) {
            result.outOfMemory = true;
            result.pictures.clear();
            return result;
        }
        if (crop) {
            area = SpriteRender::unite(area, render.bounds(shown));
        }
        const std::uint16_t ticks = animation.frames[i].ticks;
        result.ticks.push_back(ticks == 0 ? 1u : ticks);
        result.pictures.push_back(std::move(picture));
    }
    if (!crop) {
        return result;
    }
    if (area.empty()) {
        result.error = name + " draws nothing inside the 640x480 frame, so there is nothing to crop to";
        result.pictures.clear();
        return result;
    }
    // One area for all frames, so that the figure stays in place from frame to frame.
    for (auto& picture : result.pictures) {
        picture.reset(SpriteRender::crop(picture.get(), area));
        if (picture == nullptr) {
            result.outOfMemory = true;
            result.pictures.clear();
            return result;
        }
    }
    return result;
}

} // namespace partsprite
