/*
 * Keeps the playing of an animation's frames: `load` replaces the durations and the turn, `tick`
 * moves the place on once the shown frame's ticks have elapsed, and `step` and `seek` move it from
 * outside. Entries of `turn` index `durations`, and `place` indexes `turn`; whenever the turn has
 * frames `place` stays below its size, which `frame`, `previousFrame` and `tick` rely on.
 */
#include "editor/TimelinePlayback.h"

#include <algorithm>
#include <utility>

namespace partsprite {

void TimelinePlayback::load(std::vector<std::uint16_t> ticks, std::vector<std::size_t> order,
                            bool keepPlace) {
    const std::optional<std::size_t> before = frame();
    durations = std::move(ticks);
    turn = std::move(order);
    // The frame shown before is looked up by value, so it is kept where the new order has merely
    // moved it; its first place is taken.
    const auto found = before ? std::find(turn.begin(), turn.end(), *before) : turn.end();
    if (keepPlace && found != turn.end()) {
        place = static_cast<std::size_t>(found - turn.begin());
    } else {
        place = 0;
        elapsed = 0;
        running = false;
    }
    if (turn.empty()) {
        running = false;
    }
}

void TimelinePlayback::play() {
    if (turn.empty()) {
        return;
    }
    // A turn ended by `tick` leaves the place on the last frame with its ticks counted, while
    // `load`, `step` and `seek` leave `elapsed` at 0.
    if (!loop && place + 1 == turn.size() && !running && elapsed > 0) {
        // The turn ended here: play it again.
        place = 0;
        elapsed = 0;
    }
    running = true;
}

bool TimelinePlayback::tick() {
    if (!running || turn.empty()) {
        return false;
    }
    ++elapsed;
    const std::uint16_t ticks = durations[turn[place]];
    // A frame of 0 ticks is held for one: with durations {0, 5}, the first tick already moves to
    // the second frame.
    if (elapsed < std::max<std::uint32_t>(ticks, 1)) {
        return false;
    }
    if (place + 1 < turn.size()) {
        ++place;
    } else if (loop) {
        place = 0;
    } else {
        // Stops on the last frame, its time run out, so that Play starts the turn again.
        running = false;
        return false;
    }
    elapsed = 0;
    return true;
}

bool TimelinePlayback::step(int by) {
    if (running || turn.empty()) {
        return false;
    }
    const long size = static_cast<long>(turn.size());
    // The second modulo turns a negative remainder into a place: 4 places, place 1, `by` -3 gives
    // ((1 - 3) % 4 + 4) % 4 = 2.
    const long moved = ((static_cast<long>(place) + by) % size + size) % size;
    const bool changed = static_cast<std::size_t>(moved) != place;
    place = static_cast<std::size_t>(moved);
    elapsed = 0;
    return changed;
}

bool TimelinePlayback::seek(std::size_t shown) {
    const auto found = std::find(turn.begin(), turn.end(), shown);
    if (found == turn.end()) {
        return false;
    }
    place = static_cast<std::size_t>(found - turn.begin());
    elapsed = 0;
    return true;
}

std::optional<std::size_t> TimelinePlayback::frame() const {
    if (turn.empty()) {
        return std::nullopt;
    }
    return turn[place];
}

std::optional<std::size_t> TimelinePlayback::previousFrame() const {
    if (turn.size() < 2) {
        return std::nullopt;
    }
    // The size is added before subtracting one so that place 0 does not wrap the unsigned index:
    // place 0 of 3 gives the frame at place 2.
    return turn[(place + turn.size() - 1) % turn.size()];
}

} // namespace partsprite
