#pragma once

#include "data/SpriteList.h"
#include "scene/Animation.h"
#include "sprite/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace partsprite {

/// Plays an animation at its frames' durations in its direction: one `tick` per tick of the 60 Hz
/// timer, and each frame stays for as many ticks as it lasts (a duration of 0 lasts one tick, so
/// that no frame is skipped and the loop never spins). Looped, or once, ending on the last frame
/// of the turn. The animation and the list are not owned and must outlive the player; a change
/// of either needs `start` again.
class AnimationPlayer {
public:
    explicit AnimationPlayer(const Animation& played) : animation(played) {}

    /// Finds every frame's sprite in `list` (its lookups draw and pause as the list's always do;
    /// the caller quiets them where that matters) and shows the turn's first frame from its start.
    void start(SpriteList& list);

    /// One tick of the timer: the current frame's time runs on, and once its duration has run out
    /// the next frame of the turn comes. Nothing moves while paused or once a single turn is done.
    void tick();

    /// `steps` frames on (or back, when negative) along the turn, wrapping at either end, the
    /// frame's time started anew; for stepping while paused.
    void step(int steps);

    void pause() { paused = true; }
    void resume() { paused = false; }
    bool isPaused() const { return paused; }
    /// Whether the turn starts again after its last frame (the default) or the player stops there.
    void setLooping(bool value) { looping = value; }
    bool isLooping() const { return looping; }
    /// Whether a single turn has ended (never while looping).
    bool hasEnded() const { return ended; }

    /// The ticks that frame `index` lasts (below the frame count, unchecked): at least 1.
    std::uint32_t durationOf(std::size_t index) const;
    /// Ticks the current frame has been shown for since it came.
    std::uint32_t ticksShown() const { return elapsed; }

    /// The sprite to draw: the frame shown, or, on a frame whose sprite the list did not hold, the
    /// frame before it (a sprite of no parts when there has been none yet). Its slots stay linked
    /// to the list's sprite's slots until it is assembled.
    const Sprite& shown() const { return current; }
    /// The index of the frame shown, among the animation's frames (0 when it has none).
    std::int32_t frameIndex() const;
    /// The index of the frame the turn showed before this one (itself for one frame), for the
    /// onion skin; -1 when the animation has no frames.
    std::int32_t previousFrameIndex() const;
    /// The list's sprite of frame `index` (below the frame count), or null when it holds none.
    const Sprite* spriteOf(std::size_t index) const;

private:
    /// Shows place `at` of the turn.
    void show(std::size_t at);

    const Animation& animation;
    std::vector<std::size_t> order;
    std::vector<SpriteNode*> nodes;
    Sprite current;
    std::size_t place = 0;
    std::uint32_t elapsed = 0;
    bool paused = false;
    bool looping = true;
    bool ended = false;
};

} // namespace partsprite
