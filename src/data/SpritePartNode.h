#pragma once

#include "sprite/SpritePart.h"

namespace partsprite {

/// One entry of the part catalogue: a part by value and the links to its neighbours in the order
/// of addition. The links do not own.
class SpritePartNode {
public:
    /// The node added just before this one, or null for the first.
    SpritePartNode* older() const { return olderNode; }
    void setOlder(SpritePartNode* node) { olderNode = node; }
    /// The node added just after this one, or null for the newest.
    SpritePartNode* newer() const { return newerNode; }
    void setNewer(SpritePartNode* node) { newerNode = node; }

    SpritePart& getPart() { return part; }
    const SpritePart& getPart() const { return part; }
    void setPart(const SpritePart& value) { part = value; }

private:
    SpritePartNode* olderNode = nullptr;
    SpritePartNode* newerNode = nullptr;
    SpritePart part;
};

} // namespace partsprite
