#pragma once

#include "app/Startup.h"
#include "app/TickPhase.h"

#include <allegro.h>

#include <cstdint>

namespace partsprite {

/// The program's frame loop: the logic once per timer tick, then one whole frame, as fast as the
/// machine allows and without ever waiting. A template on its two steps, so that the program's
/// own steps cost no indirect call and a benchmark can drive the very same loop with steps that
/// count and stamp the time.
class FrameLoop {
public:
    /// Every frame starts from the top-left 640x480 of `background`, copied into `backBuffer`.
    /// Neither is owned; both must outlive `run`.
    FrameLoop(BITMAP* frameBackground, BITMAP* frameTarget)
        : background(frameBackground), backBuffer(frameTarget) {}

    /// Makes `run` end by itself after `frames` presentations as well; 0, the default, for none.
    void endAfter(std::uint64_t frames) { frameLimit = frames; }

    /// Runs passes until F12 is down or the close button was pressed (or the frames of
    /// `endAfter` were presented), tested after each
    /// presentation so the last frame is shown whole. Each pass runs `logicStep()` once per tick
    /// pending in `tickCounter` (catch-up bounded as TickPhase bounds it), copies the background
    /// into the back buffer, calls `drawStep(backBuffer)` and presents the back buffer.
    template <typename Logic, typename Draw> void run(Logic&& logicStep, Draw&& drawStep) {
        bool done = false;
        while (!done) {
            tickPhase.run(logicStep);
            blit(background, backBuffer, 0, 0, 0, 0, width, height);
            drawStep(backBuffer);
            present(backBuffer);
            // Tested after the presentation, so the last frame is always shown whole.
            ++presented;
            if (key[KEY_F12] != 0 || closeRequested.load() || (frameLimit != 0 && presented >= frameLimit)) {
                done = true;
            }
        }
    }

    /// Ticks dropped so far because a catch-up ran past its bound.
    std::int64_t droppedTicks() const { return tickPhase.droppedTicks(); }

    /// The size of every background copy; the background is never scaled.
    static constexpr int width = 640;
    static constexpr int height = 480;

private:
    BITMAP* background;
    BITMAP* backBuffer;
    TickPhase tickPhase{tickCounter};
    std::uint64_t frameLimit = 0;
    std::uint64_t presented = 0;
};

} // namespace partsprite
