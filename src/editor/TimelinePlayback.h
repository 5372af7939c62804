#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace partsprite {

/// The playing of an animation on the canvas, apart from the window so that it is tested without
/// one: the frames' durations, the order one turn of the loop shows them in, where it stands and
/// whether it runs. One `tick` per tick of the 60 Hz timer; a frame of 0 ticks lasts one, so that
/// none is skipped. Without the loop it plays once and stops on the last frame of the turn.
class TimelinePlayback {
public:
    /// Plays again from the start of the turn after a turn without the loop.
    bool loop = true;

    /// The animation to play: `ticks` per frame, and the frames' indices (into `ticks`, each in
    /// range) in the order one turn shows them. Starts paused at the start of the turn, or, when
    /// `keepPlace`, on the frame shown before where the new order still has it.
    void load(std::vector<std::uint16_t> ticks, std::vector<std::size_t> order, bool keepPlace = false);

    /// Runs from where it stands; from the start once a turn without the loop has ended on its
    /// last frame. Nothing happens without frames.
    void play();
    void pause() { running = false; }
    bool isRunning() const { return running; }

    /// One tick of the timer; true when another frame is shown after it.
    bool tick();
    /// While paused, the frame `by` places on in the turn (negative: back), round from either end.
    /// True when another frame is shown after it.
    bool step(int by);
    /// Shows frame `frame` (its first place in the turn) from its start; false when the turn does
    /// not show it.
    bool seek(std::size_t frame);

    /// The frame shown, or none without frames.
    std::optional<std::size_t> frame() const;
    /// The frame shown before the current one in the turn (round from the start), for the onion
    /// skin; none with fewer than two places in the turn.
    std::optional<std::size_t> previousFrame() const;
    /// Ticks the frame shown has been shown for.
    std::uint32_t ticksShown() const { return elapsed; }

private:
    std::vector<std::uint16_t> durations;
    std::vector<std::size_t> turn;
    std::size_t place = 0;
    std::uint32_t elapsed = 0;
    bool running = false;
};

} // namespace partsprite
