#pragma once

#include <algorithm>
#include <cstdint>

namespace partsprite {

/// The arithmetic of a slot's offsets: 32 bits in the file, of which a part uses the low 16.
struct SlotOffsets {
    /// The smallest and largest offset a slot keeps.
    static constexpr std::int32_t minOffset = -32768;
    static constexpr std::int32_t maxOffset = 32767;

    /// What a 32-bit offset gives the part: its low 16 bits, read as signed.
    static int effective(std::int32_t offset) { return static_cast<std::int16_t>(offset); }

    /// The offset that puts a slot at `to` from a slot at `from`. Positions wrap at 16 bits as the
    /// parts' own arithmetic does, so every difference has an offset that reproduces it.
    static std::int32_t between(int from, int to) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(to - from));
    }

    /// `delta` kept to what leaves `offset + delta` inside minOffset..maxOffset.
    static int keepInRange(int offset, int delta) {
        return std::clamp(offset + delta, static_cast<int>(minOffset), static_cast<int>(maxOffset)) - offset;
    }
};

} // namespace partsprite
