// Figures that need a real window and the library's real timer: run under an X server (scripts/bench
// starts a private Xvfb), in a folder that holds the program's data files. Each mode prints its
// figures as "name value" lines on standard output and ends by itself.
//
//   partsprite_window_bench program <seconds>  the program's own start-up, demo and frame loop,
//                                              frames counted after loading
//   partsprite_window_bench bare <seconds>     a bare loop that only presents a memory bitmap
//   partsprite_window_bench clock <seconds>    the program's frame loop on the real 60 Hz timer,
//                                              each logic step stamped
#include "app/Demo.h"
#include "app/FrameLoop.h"
#include "app/Startup.h"
#include "platform/Sleep.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace partsprite::bench {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Frames before this are not counted: the first ones pay for pages and caches warming up.
constexpr Seconds warmUp{1.0};
// The toggle figure wants 20 intervals, so 21 toggles.
constexpr std::size_t togglesWanted = 21;

void noPause(std::uint32_t) {}

// Counts frames from the first one after the warm-up and asks the loop to end once `length` has
// passed, through the flag the close button sets.
class FrameCounter {
public:
    explicit FrameCounter(Seconds runLength) : length(runLength) {}

    void frame() {
        const Clock::time_point now = Clock::now();
        if (!started) {
            started = true;
            first = now + std::chrono::duration_cast<Clock::duration>(warmUp);
        }
        if (now < first) {
            return;
        }
        ++frames;
        last = now;
        if (last - first >= length) {
            closeRequested.store(true);
        }
    }

    /// Frames per second between the first and the last frame counted.
    double perSecond() const {
        return frames > 1 ? static_cast<double>(frames - 1) / Seconds(last - first).count() : 0.0;
    }

private:
    Seconds length;
    bool started = false;
    Clock::time_point first;
    Clock::time_point last;
    long frames = 0;
};

// What the program does before its frame loop, except that the loading pauses return at once:
// frames are counted only after loading, so the pauses would only make the run longer.
struct LoadedProgram {
    std::optional<Stage> stage;
    Demo demo;

    bool start() {
        const SleepHandler previous = setSleepHandler(noPause);
        stage = startUp();
        if (stage) {
            demo.load();
        }
        setSleepHandler(previous);
        if (!stage) {
            return false;
        }
        startTicks(stage->backBuffer);
        demo.resetPhase();
        return true;
    }
};

int measureProgram(Seconds length) {
    LoadedProgram program;
    if (!program.start()) {
        return 1;
    }
    FrameCounter counter(length);
    FrameLoop loop(program.stage->background, program.stage->backBuffer);
    loop.run([&program] { program.demo.logicStep(); },
             [&program, &counter](BITMAP* target) {
                 program.demo.drawStep(target, program.stage->data);
                 counter.frame();
             });
    std::printf("program_fps %.2f\n", counter.perSecond());
    return 0;
}

int measureBareLoop(Seconds length) {
    if (init() < 0) {
        return 1;
    }
    BITMAP* frame = create_bitmap(SCREEN_W, SCREEN_H);
    if (frame == nullptr) {
        return 1;
    }
    clear_to_color(frame, makecol(40, 90, 160));
    FrameCounter counter(length);
    while (!closeRequested.load()) {
        acquire_screen();
        blit(frame, screen, 0, 0, 0, 0, FrameLoop::width, FrameLoop::height);
        release_screen();
        counter.frame();
    }
    std::printf("bare_fps %.2f\n", counter.perSecond());
    return 0;
}

int measureClock(Seconds length) {
    LoadedProgram program;
    if (!program.start()) {
        return 1;
    }
    std::vector<Clock::time_point> steps;
    std::vector<Clock::time_point> toggles;
    steps.reserve(static_cast<std::size_t>(length.count() * 60.0 * 2.0) + 100);
    toggles.reserve(100);
    bool swapped = program.demo.isSwapped();
    FrameLoop loop(program.stage->background, program.stage->backBuffer);
    loop.run(
        [&] {
            program.demo.logicStep();
            const Clock::time_point now = Clock::now();
            steps.push_back(now);
            if (program.demo.isSwapped() != swapped) {
                swapped = !swapped;
                toggles.push_back(now);
            }
        },
        [&](BITMAP* target) {
            program.demo.drawStep(target, program.stage->data);
            if (!steps.empty() && Clock::now() - steps.front() > length && toggles.size() >= togglesWanted) {
                closeRequested.store(true);
            }
        });

    if (steps.empty()) {
        std::fprintf(stderr, "partsprite_window_bench: the run ended before any logic step\n");
        return 1;
    }
    // The steps within `length` of the first one, the first included.
    const auto end = std::upper_bound(steps.begin(), steps.end(),
                                      steps.front() + std::chrono::duration_cast<Clock::duration>(length));
    const auto counted = static_cast<double>(end - steps.begin());
    const Seconds span = *(end - 1) - steps.front();
    std::printf("clock_steps %.0f\n", counted);
    std::printf("clock_seconds %.4f\n", span.count());
    std::printf("clock_steps_per_second %.4f\n", (counted - 1.0) / span.count());
    std::printf("clock_dropped_ticks %lld\n", static_cast<long long>(loop.droppedTicks()));

    if (toggles.size() < togglesWanted) {
        std::fprintf(stderr, "partsprite_window_bench: the run ended after %zu toggles\n", toggles.size());
        return 1;
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < togglesWanted; ++i) {
        intervals.push_back(Milliseconds(toggles[i] - toggles[i - 1]).count());
    }
    const auto [shortest, longest] = std::minmax_element(intervals.begin(), intervals.end());
    std::printf("toggle_count %zu\n", intervals.size());
    std::printf("toggle_min_ms %.2f\n", *shortest);
    std::printf("toggle_max_ms %.2f\n", *longest);
    std::string all;
    for (const double interval : intervals) {
        if (!all.empty()) {
            all += ',';
        }
        all += std::to_string(static_cast<int>(interval + 0.5));
    }
    std::printf("toggle_intervals_ms %s\n", all.c_str());
    return 0;
}

} // namespace

} // namespace partsprite::bench

int main(int argc, char** argv) {
    using partsprite::bench::Seconds;
    const std::string mode = argc > 1 ? argv[1] : "";
    const Seconds length{argc > 2 ? std::atof(argv[2]) : 5.0};
    int status = 2;
    if (mode == "program") {
        status = partsprite::bench::measureProgram(length);
    } else if (mode == "bare") {
        status = partsprite::bench::measureBareLoop(length);
    } else if (mode == "clock") {
        status = partsprite::bench::measureClock(length);
    } else {
        std::fprintf(stderr, "usage: partsprite_window_bench program|bare|clock <seconds>\n");
    }
    std::fflush(stdout);
    return status;
}
END_OF_MAIN()
