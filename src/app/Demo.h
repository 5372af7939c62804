#pragma once

#include "data/SpriteList.h"
#include "data/SpritePartList.h"

#include <allegro.h>

#include <cstdint>
#include <optional>

namespace partsprite {

/// What runs inside the frame loop: sprite 1 of the sprite list over the background, its part 1
/// swapped for part 5 and back every 21 ticks, and dragged by the left mouse button. Owns the
/// part catalogue and the sprite list for the whole run. Every access to sprite 1 is a fresh
/// lookup, which draws its line on the screen; a missing sprite 1 costs a pause at each access.
class Demo {
public:
    Demo() = default;
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;
    /// Destroys the sprite list, then the catalogue: the reverse of their construction.
    ~Demo() = default;

    /// Constructs and loads the catalogue from `partsFile`, then constructs and loads the sprite
    /// list from `spritesFile`, then assembles sprites 1 to `count()`. Both loads show their text
    /// and pause one second per record. Call once.
    void load(const char* partsFile = "charparts.txt", const char* spritesFile = "sprits.txt");

    /// Starts the 21-tick period afresh; called just before the frame loop.
    void resetPhase() { phaseTicks = 0; }

    /// One tick of logic: the part toggle when its period is over, then the drag while the left
    /// button is held, read from the library's `mouse_b`, `mouse_x` and `mouse_y`.
    void logicStep();

    /// Draws sprite 1 onto `target` with its pictures from `sheets`; once per frame.
    void drawStep(BITMAP* target, DATAFILE* sheets);

    /// The loaded lists (after `load`), for inspection.
    SpritePartList& getParts() { return *parts; }
    SpriteList& getSprites() { return *sprites; }
    /// Ticks since the last toggle, 0 to 20, and whether the next toggle swaps 5 back to 1.
    std::int32_t getPhaseTicks() const { return phaseTicks; }
    bool isSwapped() const { return swapped; }

    static constexpr std::int32_t shownSpriteId = 1;

private:
    void assembleAll();
    void toggle();
    void drag();
    Sprite& shownSprite() { return sprites->findSprite(shownSpriteId); }

    // Optional so each list is constructed only when its turn comes, the sprite list after the
    // catalogue has loaded; declared in that order, so the sprite list is destroyed first.
    std::optional<SpritePartList> parts;
    std::optional<SpriteList> sprites;
    std::int32_t phaseTicks = 0;
    bool swapped = false;
};

} // namespace partsprite
