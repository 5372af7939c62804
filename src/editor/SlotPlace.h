#pragma once

#include <cstddef>

namespace partsprite {

/// A slot of a sprite, by the sprite's position in file order.
struct SlotPlace {
    std::size_t sprite = 0;
    int slot = 0;
    bool operator==(const SlotPlace&) const = default;
};

} // namespace partsprite
