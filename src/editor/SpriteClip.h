#pragma once

#include "sprite/Sprite.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace partsprite {

/// What Copy takes: the selected slot and the slots after it (their part ids and offsets, the
/// chain), or, without a slot, the selected sprite.
struct SpriteClip {
    struct Slot {
        std::int32_t partId = 0;
        int x = 0;
        int y = 0;
    };
    std::vector<Slot> slots;
    std::optional<Sprite> sprite;
};

} // namespace partsprite
