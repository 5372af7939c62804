#include "scene/AnimationPlayer.h"

namespace partsprite {

void AnimationPlayer::start(SpriteList& list) {
    animation.bindFrames(list);
    animation.restart();
    elapsed = 0;
}

std::uint32_t AnimationPlayer::durationOf(std::size_t index) const {
    const auto ticks = static_cast<std::uint16_t>(animation.getFrame(index).getValue());
    return ticks == 0 ? 1u : ticks;
}

void AnimationPlayer::tick() {
    if (animation.isPaused() || animation.getFrameCount() == 0) {
        return;
    }
    ++elapsed;
    if (elapsed >= durationOf(static_cast<std::size_t>(animation.getFrameIndex()))) {
        animation.advance();
        elapsed = 0;
    }
}

} // namespace partsprite
