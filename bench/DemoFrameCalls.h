#pragma once

#include "bench/SlotCall.h"
#include "sprite/Sprite.h"

#include <allegro.h>

#include <optional>
#include <vector>

namespace partsprite::bench {

/// The library calls that one frame of the demo comes down to, read once from its shown sprite
/// as it stands: the background copied into the back buffer, the lookup line on the screen, and
/// for each slot in use its status text and, when its cell can be drawn, its masked stretch blit.
/// The floor that the benchmarks set the program's frame beside.
class DemoFrameCalls {
public:
    /// `shown` assembled, its cells cut from `data` (not owned; must outlive this).
    DemoFrameCalls(Sprite& shown, DATAFILE* data);

    /// The frame's calls onto `backBuffer`, the lookup line onto `screen`.
    void compose(BITMAP* background, BITMAP* backBuffer) const;

    /// The slots that get a blit.
    std::size_t blits() const;

private:
    std::vector<std::optional<SlotCall>> slots;
    int white = makecol(255, 255, 255);
};

} // namespace partsprite::bench
