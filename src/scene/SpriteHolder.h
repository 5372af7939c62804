#pragma once

#include "data/SpriteNode.h"
#include "sprite/Sprite.h"

#include <cstdint>

namespace partsprite {

/// One frame slot of an animation: a sprite of its own, a value it only stores, and the list node
/// whose sprite the frame shows (not owned; the list must outlive its use).
class SpriteHolder {
public:
    /// The holder's own sprite; the animation neither reads nor changes it.
    Sprite& getSprite() { return sprite; }
    const Sprite& getSprite() const { return sprite; }

    /// The node of the frame's sprite, or null while unbound or when the list lacks the id.
    SpriteNode* getNode() const { return node; }
    void setNode(SpriteNode* newNode) { node = newNode; }

    std::int32_t getValue() const { return value; }
    void setValue(std::int32_t v) { value = v; }

private:
    Sprite sprite;
    std::int32_t value = 0;
    SpriteNode* node = nullptr;
};

} // namespace partsprite
