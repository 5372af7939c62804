// Figures that need a real window and the library's real timer: run under an X server (scripts/bench
// starts a private Xvfb), in a folder that holds the program's data files. Each mode prints its
// figures as "name value" lines on standard output and ends by itself.
//
//   partsprite_window_bench frames <slices> <seconds>  after the program's own start-up and loading,
//                         slices of its frame loop in turn with slices of a bare loop that only
//                         presents a memory bitmap, frames counted in each
//   partsprite_window_bench clock <seconds>  the program's frame loop on the real 60 Hz timer,
//                         each logic step stamped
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

// The toggle figure wants 20 intervals, so 21 toggles.
constexpr std::size_t togglesWanted = 21;

void noPause(std::uint32_t) {}

// Frames and time of one way of presenting, summed over its slices.
class FrameTally {
public:
    void add(long sliceFrames, Clock::duration sliceTime) {
        frames += sliceFrames;
        time += sliceTime;
    }

    double perSecond() const {
        return time.count() > 0 ? static_cast<double>(frames) / Seconds(time).count() : 0.0;
    }

private:
    long frames = 0;
    Clock::duration time{};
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

// The two ways take turns in short slices, so that load elsewhere on the machine, which comes and
// goes, falls on both alike; the first slice of each warms pages and caches and is not counted.
int measureFrames(int slices, Seconds slice) {
    LoadedProgram program;
    if (!program.start()) {
        return 1;
    }
    BITMAP* bareFrame = create_bitmap(SCREEN_W, SCREEN_H);
    if (bareFrame == nullptr) {
        return 1;
    }
    clear_to_color(bareFrame, makecol(40, 90, 160));
    FrameLoop loop(program.stage->background, program.stage->backBuffer);
    FrameTally programFrames;
    FrameTally bareFrames;
    for (int round = 0; round <= slices; ++round) {
        Clock::time_point start = Clock::now();
        Clock::time_point now = start;
        long frames = 0;
        while (now - start < slice) {
            acquire_screen();
            blit(bareFrame, screen, 0, 0, 0, 0, FrameLoop::width, FrameLoop::height);
            release_screen();
            ++frames;
            now = Clock::now();
        }
        if (round > 0) {
            bareFrames.add(frames, now - start);
        }

        // Only the ticks of its own slice, as in a run of the program alone.
        tickCounter.store(0);
        closeRequested.store(false);
        frames = 0;
        start = Clock::now();
        loop.run([&program] { program.demo.logicStep(); },
                 [&](BITMAP* target) {
                     program.demo.drawStep(target, program.stage->data);
                     ++frames;
                     if (Clock::now() - start >= slice) {
                         closeRequested.store(true);
                     }
                 });
        if (round > 0) {
            programFrames.add(frames, Clock::now() - start);
        }
    }
    std::printf("program_fps %.2f\n", programFrames.perSecond());
    std::printf("bare_fps %.2f\n", bareFrames.perSecond());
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
    int status = 2;
    if (mode == "frames" && argc > 3) {
        status = partsprite::bench::measureFrames(std::atoi(argv[2]), Seconds(std::atof(argv[3])));
    } else if (mode == "clock" && argc > 2) {
        status = partsprite::bench::measureClock(Seconds(std::atof(argv[2])));
    } else {
        std::fprintf(stderr, "usage: partsprite_window_bench frames <slices> <seconds> | clock <seconds>\n");
    }
    std::fflush(stdout);
    return status;
}
END_OF_MAIN()
