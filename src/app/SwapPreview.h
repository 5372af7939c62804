#pragma once

#include "sprite/Sprite.h"

#include <cstdint>

namespace partsprite {

class SpritePartList;

/// The program's animation played on a copy of one sprite: every 21 ticks of the 60 Hz timer the
/// first part 1 is swapped for part 5, or part 5 back for part 1, the sprite is assembled again and
/// slot 1's offsets are rewritten, as the program's demo does to sprite 1. The document's record
/// is never touched.
class SwapPreview {
public:
    static constexpr std::int32_t standingPart = 1;
    static constexpr std::int32_t swappedPart = 5;
    static constexpr std::int32_t ticksPerSwap = 21;

    /// Starts afresh from `record`, assembled from `catalogue` (neither is kept).
    void start(const Sprite& record, const SpritePartList& catalogue);
    /// One tick of the timer; true when it swapped, so the picture changed.
    bool tick(const SpritePartList& catalogue);

    /// The sprite as the program shows it now, assembled. Valid until the next start or tick.
    Sprite& getSprite() { return sprite; }
    bool isSwapped() const { return swapped; }

private:
    Sprite sprite;
    std::int32_t phaseTicks = 0;
    bool swapped = false;
};

} // namespace partsprite
