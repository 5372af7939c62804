#pragma once

#include "scene/Figure.h"
#include "sprite/Sprite.h"
#include "tool/SpriteRender.h"

#include <allegro.h>

#include <memory>
#include <vector>

namespace partsprite {

class SpritePartList;

/// The pictures the program shows of a sprite while it swaps the sprite's parts: the loop of
/// swaps that repeats for as long as the program runs, each picture the program's frame as
/// `SpriteRender` draws it.
class SwapAnimation {
public:
    using Picture = std::unique_ptr<BITMAP, void (*)(BITMAP*)>;

    /// The program shows each picture for one swap period, 21 ticks of its 60 Hz timer.
    static constexpr int frameMilliseconds = 350;

    /// Plays the program's swaps on a copy of `record` (assembled from `catalogue`; neither is
    /// kept) until the sprite comes back to a state it was in after an earlier swap, and returns
    /// the pictures from that state on, once each: played in a loop they are what the program
    /// shows. The first swaps before the loop, which show the offsets read from the file, are
    /// not among them. Empty when a picture cannot be made (out of memory).
    static std::vector<Picture> loop(const Sprite& record, const SpritePartList& catalogue,
                                     const SpriteRender& render);

    /// The same loop in figure space: the sprite as each picture shows it, its cells cut from
    /// `sheets` (not owned; it must outlive the figures), its root part at (0, 0) throughout, as
    /// the program keeps it at the root part's catalogue position. Never empty: the state that
    /// comes round again is always among them.
    static std::vector<Figure> figures(const Sprite& record, const SpritePartList& catalogue,
                                       const DATAFILE* sheets);

    /// The same loop as the sprite each picture shows, assembled as the program left it, for a
    /// variant to dress (VariantFigures::dressed); each copy's slots still point at a sprite that
    /// is gone, which its figure does not read and a dressing chains anew.
    static std::vector<Sprite> sprites(const Sprite& record, const SpritePartList& catalogue);
};

} // namespace partsprite
