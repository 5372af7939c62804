#pragma once

#include "data/SpriteList.h"
#include "scene/SpriteAnimation.h"
#include "sprite/Sprite.h"

#include <cstddef>
#include <cstdint>

namespace partsprite {

/// Plays an animation at its frames' durations: one `tick` per tick of the 60 Hz timer, and each
/// frame stays for as many ticks as its holder's value says (its low 16 bits; a duration of 0
/// lasts one tick, so that no frame is skipped and the loop never spins). Steps only through
/// `SpriteAnimation::advance`. The animation is not owned and must outlive the player.
class AnimationPlayer {
public:
    explicit AnimationPlayer(SpriteAnimation& played) : animation(played) {}

    /// Binds the frames to `list` (its lookups draw and pause as the list's always do; the caller
    /// quiets them where that matters) and shows frame 0 from its start.
    void start(SpriteList& list);

    /// One tick of the timer: the current frame's time runs on, and once its duration has run out
    /// the animation advances. Nothing moves while the animation is paused.
    void tick();

    /// The ticks that frame `index` lasts (0 to 9, unchecked): at least 1.
    std::uint32_t durationOf(std::size_t index) const;
    /// Ticks the current frame has been shown for since it came.
    std::uint32_t ticksShown() const { return elapsed; }

    /// The sprite to draw: the frame shown, or, on a frame whose sprite the list did not hold, the
    /// frame before it (a sprite of no parts when there has been none yet).
    const Sprite& shown() const { return animation.getCurrent(); }
    std::int32_t frameIndex() const { return animation.getFrameIndex(); }

private:
    SpriteAnimation& animation;
    std::uint32_t elapsed = 0;
};

} // namespace partsprite
