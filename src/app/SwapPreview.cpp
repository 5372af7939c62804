#include "app/SwapPreview.h"

#include "data/SpritePartList.h"

namespace partsprite {

void SwapPreview::start(const Sprite& record, const SpritePartList& catalogue) {
    sprite = record;
    sprite.assembleQuietly(catalogue);
    phaseTicks = 0;
    swapped = false;
}

bool SwapPreview::tick(const SpritePartList& catalogue) {
    // Ticks 0 to 20 of a period count up; the one after the twenty-first swaps.
    if (phaseTicks < ticksPerSwap - 1) {
        ++phaseTicks;
        return false;
    }
    phaseTicks = 0;
    // The offsets are written after the assembly, so they reach the slots one swap later, as in
    // the program.
    if (!swapped) {
        sprite.swapPartId(standingPart, swappedPart);
        sprite.assembleQuietly(catalogue);
        sprite.setPartXOffset(1, 8);
        sprite.setPartYOffset(1, -40);
    } else {
        sprite.swapPartId(swappedPart, standingPart);
        sprite.assembleQuietly(catalogue);
        sprite.setPartXOffset(1, 0);
    }
    swapped = !swapped;
    return true;
}

} // namespace partsprite
