#include "scene/AnimationPlayer.h"

namespace partsprite {

void AnimationPlayer::start(SpriteList& list) {
    order = animation.playOrder();
    nodes.clear();
    // Each frame's sprite looked up once, not once per showing, as the animation binds its frames.
    for (const AnimationFrame& frame : animation.frames) {
        nodes.push_back(list.findNode(frame.spriteId));
    }
    // Nothing to show until a frame's sprite is found: a sprite of no slots draws nothing, where a
    // default sprite would draw its default part.
    current = Sprite();
    current.setPartCount(0);
    place = 0;
    elapsed = 0;
    ended = false;
    if (!order.empty()) {
        show(0);
    }
}

void AnimationPlayer::show(std::size_t at) {
    place = at;
    elapsed = 0;
    // A frame whose sprite the list does not hold keeps the one before on show.
    if (SpriteNode* node = nodes[order[place]]; node != nullptr) {
        current = node->getSprite();
    }
}

std::uint32_t AnimationPlayer::durationOf(std::size_t index) const {
    const std::uint16_t ticks = animation.frames[index].ticks;
    return ticks == 0 ? 1u : ticks;
}

std::int32_t AnimationPlayer::frameIndex() const {
    return order.empty() ? 0 : static_cast<std::int32_t>(order[place]);
}

std::int32_t AnimationPlayer::previousFrameIndex() const {
    if (order.empty()) {
        return -1;
    }
    return static_cast<std::int32_t>(order[(place + order.size() - 1) % order.size()]);
}

const Sprite* AnimationPlayer::spriteOf(std::size_t index) const {
    return nodes[index] != nullptr ? &nodes[index]->getSprite() : nullptr;
}

void AnimationPlayer::tick() {
    if (paused || ended || order.empty()) {
        return;
    }
    ++elapsed;
    if (elapsed < durationOf(order[place])) {
        return;
    }
    if (place + 1 < order.size()) {
        show(place + 1);
    } else if (looping) {
        show(0);
    } else {
        // Stays on the last frame, its time run out, as a one-shot animation ends.
        ended = true;
    }
}

void AnimationPlayer::step(int steps) {
    if (order.empty()) {
        return;
    }
    const auto size = static_cast<std::int64_t>(order.size());
    const std::int64_t to = ((static_cast<std::int64_t>(place) + steps) % size + size) % size;
    ended = false;
    show(static_cast<std::size_t>(to));
}

} // namespace partsprite
