#pragma once

#include "sprite/Sprite.h"

namespace partsprite {

/// One entry of the sprite list: a sprite by value and the links to its neighbours in the order
/// of addition. The links do not own.
class SpriteNode {
public:
    /// The node added just before this one, or null for the first.
    SpriteNode* older() const { return olderNode; }
    void setOlder(SpriteNode* node) { olderNode = node; }
    /// The node added just after this one, or null for the newest.
    SpriteNode* newer() const { return newerNode; }
    void setNewer(SpriteNode* node) { newerNode = node; }

    Sprite& getSprite() { return sprite; }
    const Sprite& getSprite() const { return sprite; }
    void setSprite(const Sprite& value) { sprite = value; }

private:
    SpriteNode* olderNode = nullptr;
    SpriteNode* newerNode = nullptr;
    Sprite sprite;
};

} // namespace partsprite
