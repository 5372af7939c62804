#include "app/Demo.h"

namespace partsprite {

namespace {

// The tick count at which the next tick toggles: the test comes before the increment, so the
// period is 21 ticks.
constexpr std::int32_t lastTickOfPeriod = 20;
constexpr std::int32_t standingPart = 1;
constexpr std::int32_t swappedPart = 5;
constexpr std::size_t toggledSlot = 1;
constexpr int leftButton = 1;

} // namespace

void Demo::load(const char* partsFile, const char* spritesFile) {
    parts.emplace();
    parts->load(partsFile);
    sprites.emplace();
    sprites->load(spritesFile);
    assembleAll();
}

void Demo::assembleAll() {
    // The count is asked again before every pass; ids above it are never assembled.
    for (std::int32_t id = 1; id <= sprites->count(); ++id) {
        sprites->findSprite(id).assemble(*parts);
    }
}

void Demo::logicStep() {
    if (phaseTicks == lastTickOfPeriod) {
        phaseTicks = 0;
        toggle();
    } else {
        ++phaseTicks;
    }
    drag();
}

void Demo::toggle() {
    // The offsets are written after the re-assembly, so they reach the slots one toggle later.
    if (!swapped) {
        shownSprite().swapPartId(standingPart, swappedPart);
        assembleAll();
        shownSprite().setPartXOffset(toggledSlot, 8);
        shownSprite().setPartYOffset(toggledSlot, -40);
        swapped = true;
    } else {
        shownSprite().swapPartId(swappedPart, standingPart);
        assembleAll();
        shownSprite().setPartXOffset(toggledSlot, 0);
        swapped = false;
    }
}

void Demo::drag() {
    if ((mouse_b & leftButton) == 0) {
        return;
    }
    // Positions are 16 bits wide; the root part carries the sprite to the pointer and the other
    // slots follow it through their chain.
    shownSprite().setX(static_cast<std::uint16_t>(mouse_x));
    shownSprite().setY(static_cast<std::uint16_t>(mouse_y));
    shownSprite().getPart(0)->setX(shownSprite().getX());
    shownSprite().getPart(0)->setY(shownSprite().getY());
}

void Demo::drawStep(BITMAP* target, DATAFILE* sheets) {
    shownSprite().draw(target, sheets);
}

} // namespace partsprite
