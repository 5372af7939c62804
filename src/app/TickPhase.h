#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace partsprite {

/// The first phase of every pass of the frame loop: one logic step per tick that the timer has
/// counted and the loop has not yet processed. Catch-up is bounded in wall-clock time, so that a
/// step slower than a tick (a lookup that misses pauses for a second) cannot keep frames and the
/// exit key away for ever.
class TickPhase {
public:
    using Clock = std::chrono::steady_clock;
    using Now = Clock::time_point (*)();

    /// `pending` is the count the timer raises (not owned; must outlive the phase); `now` is the
    /// clock that bounds the catch-up, replaceable so tests can fake time.
    explicit TickPhase(std::atomic<std::int32_t>& pendingTicks, Now clock = Clock::now)
        : pending(pendingTicks), now(clock) {}

    /// Runs `step` once per pending tick, lowering the count by one after each, and re-reading it
    /// before every step so ticks that arrive meanwhile are processed too. Once the phase has run
    /// for longer than `budget`, after at least one step, the ticks still pending are dropped.
    /// Returns the number of steps run.
    template <typename Step> std::int32_t run(Step&& step) {
        const Clock::time_point start = now();
        std::int32_t steps = 0;
        while (pending.load() > 0) {
            step();
            pending.fetch_sub(1);
            ++steps;
            if (now() - start > budget) {
                // Dropping is what keeps the loop responsive: a frame and an exit-key test come
                // at least every step-time + budget, however far behind the logic has fallen.
                dropped += pending.exchange(0);
                break;
            }
        }
        return steps;
    }

    /// Ticks dropped so far because a phase ran past its budget.
    std::int64_t droppedTicks() const { return dropped; }

    /// A single one-second stall (about 60 ticks at 60 Hz) is caught up whole with steps of
    /// normal length; only steps that are themselves slow exhaust this.
    static constexpr Clock::duration budget = std::chrono::milliseconds(250);

private:
    std::atomic<std::int32_t>& pending;
    Now now;
    std::int64_t dropped = 0;
};

} // namespace partsprite
