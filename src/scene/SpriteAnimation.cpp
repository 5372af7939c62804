#include "scene/SpriteAnimation.h"

namespace partsprite {

void SpriteAnimation::bindFrames(SpriteList& list) {
    for (std::size_t i = 0; i < frameCount; ++i) {
        frames[i].setNode(list.findNode(frameIds[i]));
    }
}

void SpriteAnimation::restart() {
    frameIndex = 0;
    const SpriteNode* node = frames[0].getNode();
    if (frameCount > 0 && node != nullptr) {
        current = node->getSprite();
    } else {
        // Nothing to show yet: a sprite of no slots draws nothing, where a default sprite would
        // draw its default part.
        current = Sprite();
        current.setPartCount(0);
    }
}

void SpriteAnimation::advance() {
    if (paused) {
        return;
    }
    frameIndex = frameIndex + 1 < frameCount ? frameIndex + 1 : 0;
    // A frame whose id was missing or that was never bound has no node to copy from; with no
    // frame in use, frame 0 may still hold a node from an earlier binding, which is not shown.
    const SpriteNode* node = frames[static_cast<std::size_t>(frameIndex)].getNode();
    if (frameCount > 0 && node != nullptr) {
        current = node->getSprite();
    }
}

} // namespace partsprite
