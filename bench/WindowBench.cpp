// Figures that need a real window and the library's real timer: run under an X server (scripts/bench
// starts a private Xvfb), in a folder that holds the program's data files. Each mode prints its
// figures as "name value" lines on standard output and ends by itself.
//
//   partsprite_window_bench frames <slices> <seconds>  after the program's own start-up and loading,
//                         slices of its frame loop in turn with slices of a bare loop that makes
//                         its frame's library calls and presents, of one that only presents a
//                         memory bitmap, and of plain copies of a frame's bytes
//   partsprite_window_bench clock <seconds>  the program's frame loop on the real 60 Hz timer,
//                         each logic step stamped
//   partsprite_window_bench editor <rounds>  the editor's window over a folder of 10 000 parts and
//                         10 000 sprites, redrawn whole in turn with the bare calls that draw
//                         its canvas; needs a server of at least 1024x768 and the sample data.dat
#include "app/Demo.h"
#include "app/FrameLoop.h"
#include "app/Startup.h"
#include "bench/DemoFrameCalls.h"
#include "bench/SlotCall.h"
#include "editor/CanvasView.h"
#include "editor/EditorDocument.h"
#include "editor/EditorLayout.h"
#include "editor/EditorWindow.h"
#include "folder/DataFiles.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "platform/Sleep.h"
#include "sprite/SheetCell.h"
#include "support/FixtureFolder.h"
#include "support/RecordFiles.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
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
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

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

// The middle one of `values`, and both ends, as "NAME_median", "NAME_low" and "NAME_high" lines.
void printSpread(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.empty()           ? 0.0
                          : values.size() % 2 == 1 ? values[middle]
                                                   : (values[middle - 1] + values[middle]) / 2.0;
    std::printf("%s_median %.5f\n", name, median);
    std::printf("%s_low %.5f\n", name, values.empty() ? 0.0 : values.front());
    std::printf("%s_high %.5f\n", name, values.empty() ? 0.0 : values.back());
}

// Whether the bare calls compose the program's frame, pixel for pixel: the floor is only a floor
// if it does the same work.
bool callsComposeTheProgramsFrame(LoadedProgram& program, const DemoFrameCalls& calls) {
    const std::unique_ptr<BITMAP, BitmapDeleter> fromProgram(
        create_bitmap(FrameLoop::width, FrameLoop::height));
    const std::unique_ptr<BITMAP, BitmapDeleter> fromCalls(
        create_bitmap(FrameLoop::width, FrameLoop::height));
    blit(program.stage->background, fromProgram.get(), 0, 0, 0, 0, FrameLoop::width, FrameLoop::height);
    program.demo.drawStep(fromProgram.get(), program.stage->data);
    calls.compose(program.stage->background, fromCalls.get());
    for (int y = 0; y < FrameLoop::height; ++y) {
        for (int x = 0; x < FrameLoop::width; ++x) {
            if (getpixel(fromProgram.get(), x, y) != getpixel(fromCalls.get(), x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Frames one way makes in a slice of `slice`, each composed by `frame` and presented.
template <class Frame> double framesPerSecond(Seconds slice, Frame&& frame) {
    const Clock::time_point start = Clock::now();
    Clock::time_point now = start;
    long frames = 0;
    while (now - start < slice) {
        frame();
        ++frames;
        now = Clock::now();
    }
    return static_cast<double>(frames) / Seconds(now - start).count();
}

// Four ways take turns in short slices, so that load elsewhere on the machine, which comes and
// goes, falls on all alike: a bare loop that only presents a memory bitmap (the limit of the
// display path), a bare loop that makes the library calls of the program's frame and presents
// (its floor), the program's own frame loop, and plain copies of a frame's bytes. The first round
// warms pages and caches and is not counted; each later round gives one ratio of each kind.
int measureFrames(int slices, Seconds slice) {
    if (slices < 1) {
        std::fprintf(stderr, "partsprite_window_bench: the frames figure needs at least one slice\n");
        return 2;
    }
    LoadedProgram program;
    if (!program.start()) {
        return 1;
    }
    BITMAP* bareFrame = create_bitmap(SCREEN_W, SCREEN_H);
    BITMAP* callsBuffer = create_bitmap(SCREEN_W, SCREEN_H);
    if (bareFrame == nullptr || callsBuffer == nullptr) {
        return 1;
    }
    clear_to_color(bareFrame, makecol(40, 90, 160));
    const DemoFrameCalls calls(program.demo.getSprites().findSprite(Demo::shownSpriteId),
                               program.stage->data);
    const bool same = callsComposeTheProgramsFrame(program, calls);
    FrameLoop loop(program.stage->background, program.stage->backBuffer);
    std::vector<unsigned char> copyFrom(static_cast<std::size_t>(FrameLoop::width) * FrameLoop::height * 4,
                                        1);
    std::vector<unsigned char> copyTo(copyFrom.size(), 0);
    FrameTally programFrames;
    std::vector<double> overCalls;
    std::vector<double> overBare;
    std::vector<double> presentOverCopy;
    double bareSum = 0;
    double callsSum = 0;
    for (int round = 0; round <= slices; ++round) {
        const double bare = framesPerSecond(slice, [&] {
            acquire_screen();
            blit(bareFrame, screen, 0, 0, 0, 0, FrameLoop::width, FrameLoop::height);
            release_screen();
        });
        const double bareCalls = framesPerSecond(slice, [&] {
            calls.compose(program.stage->background, callsBuffer);
            present(callsBuffer);
        });

        // Only the ticks of its own slice, as in a run of the program alone.
        tickCounter.store(0);
        closeRequested.store(false);
        long frames = 0;
        const Clock::time_point start = Clock::now();
        loop.run([&program] { program.demo.logicStep(); },
                 [&](BITMAP* target) {
                     program.demo.drawStep(target, program.stage->data);
                     ++frames;
                     if (Clock::now() - start >= slice) {
                         closeRequested.store(true);
                     }
                 });
        const Clock::duration programTime = Clock::now() - start;
        const double copies = framesPerSecond(slice / 5, [&] {
            std::memcpy(copyTo.data(), copyFrom.data(), copyFrom.size());
            asm volatile("" : : "r"(copyTo.data()) : "memory");
        });
        if (round == 0) {
            continue;
        }
        programFrames.add(frames, programTime);
        const double programRate = static_cast<double>(frames) / Seconds(programTime).count();
        overCalls.push_back(programRate / bareCalls);
        overBare.push_back(programRate / bare);
        presentOverCopy.push_back(copies / bare);
        bareSum += bare;
        callsSum += bareCalls;
    }
    std::printf("program_fps %.2f\n", programFrames.perSecond());
    std::printf("bare_fps %.2f\n", bareSum / slices);
    std::printf("calls_fps %.2f\n", callsSum / slices);
    printSpread("calls_ratio", overCalls);
    printSpread("bare_ratio", overBare);
    printSpread("present_ratio", presentOverCopy);
    std::printf("frame_rounds %d\n", slices);
    std::printf("calls_blits %zu\n", calls.blits());
    std::printf("calls_match %d\n", same ? 1 : 0);
    destroy_bitmap(callsBuffer);
    destroy_bitmap(bareFrame);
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
    // The rate is the slope of a line fitted through every step's time, not the span between the
    // first and the last: a loop woken a few milliseconds late at either end would move a
    // two-second span's rate by more than the half per cent it is held to, while the timer's own
    // rate is what the row is about. Least squares by hand: four sums, no library needed.
    double sumIndex = 0.0;
    double sumTime = 0.0;
    double sumIndexTime = 0.0;
    double sumIndexSquared = 0.0;
    for (auto it = steps.begin(); it != end; ++it) {
        const auto index = static_cast<double>(it - steps.begin());
        const double time = Seconds(*it - steps.front()).count();
        sumIndex += index;
        sumTime += time;
        sumIndexTime += index * time;
        sumIndexSquared += index * index;
    }
    const double denominator = counted * sumIndexSquared - sumIndex * sumIndex;
    const double secondsPerStep =
        denominator > 0.0 ? (counted * sumIndexTime - sumIndex * sumTime) / denominator : 0.0;
    std::printf("clock_steps %.0f\n", counted);
    std::printf("clock_seconds %.4f\n", span.count());
    std::printf("clock_steps_per_second %.4f\n", secondsPerStep > 0.0 ? 1.0 / secondsPerStep : 0.0);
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

// The editor's canvas from the library's calls alone: the program's screen composed in a frame
// bitmap, then put where the window shows it.
class BareCanvas {
public:
    BareCanvas(const EditorDocument& document, DATAFILE* data)
        : background(static_cast<BITMAP*>(data[0].dat)),
          frame(create_bitmap(CanvasView::width, CanvasView::height)) {
        Sprite sprite = document.getSprites().at(*document.getSelection().sprite);
        document.assemble(sprite);
        for (std::size_t i = 0; i < sprite.getPartCount(); ++i) {
            SpritePart& part = *sprite.getPart(i);
            const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * part.getWidth(),
                                 static_cast<std::int64_t>(part.getRow()) * part.getHeight(), part.getWidth(),
                                 part.getHeight()};
            // A slot the program would skip gets no call here either; the table shows how many there are.
            if (cell.sourceIn(data, part.getSheetIndex(), frame.get()) != nullptr) {
                slots.push_back(SlotCall::of(part, data));
            }
        }
    }

    std::size_t slotCount() const { return slots.size(); }

    void draw(BITMAP* target, int x, int y) {
        blit(background, frame.get(), 0, 0, 0, 0, CanvasView::width, CanvasView::height);
        for (const SlotCall& slot : slots) {
            slot.drawOn(frame.get());
        }
        blit(frame.get(), target, 0, 0, x, y, CanvasView::width, CanvasView::height);
    }

private:
    BITMAP* background;
    std::unique_ptr<BITMAP, BitmapDeleter> frame;
    std::vector<SlotCall> slots;
};

// Whether the bare calls give the picture the editor's canvas shows without its outlines, pixel
// for pixel: the floor is only a floor of the canvas if it draws the same sprite.
bool bareCallsMatchTheCanvas(const EditorDocument& document, DATAFILE* data, BareCanvas& bare) {
    using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;
    const Bitmap fromCanvas(create_bitmap(CanvasView::width, CanvasView::height));
    const Bitmap fromCalls(create_bitmap(CanvasView::width, CanvasView::height));
    Sprite sprite = document.getSprites().at(*document.getSelection().sprite);
    document.assemble(sprite);
    CanvasView view;
    view.outlines = false;
    view.draw(fromCanvas.get(), 0, 0, sprite, -1, document.getCatalogue(), data);
    bare.draw(fromCalls.get(), 0, 0);
    for (int y = 0; y < CanvasView::height; ++y) {
        for (int x = 0; x < CanvasView::width; ++x) {
            if (getpixel(fromCanvas.get(), x, y) != getpixel(fromCalls.get(), x, y)) {
                return false;
            }
        }
    }
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// As the editor starts: the mode first, then the datafile at the screen's depth, the document
// and the window. A whole redraw and the bare canvas take turns, one of each per round, so that
// load elsewhere falls on both alike; the first rounds warm caches and are not counted.
int measureEditor(int rounds) {
    constexpr int editorParts = 10000;
    constexpr int editorSprites = 10000;
    constexpr int warmUpRounds = 5;
    if (rounds < 1) {
        std::fprintf(stderr, "partsprite_window_bench: the editor figure needs at least one round\n");
        return 2;
    }
    const test::FixtureFolder folder;
    folder.write("charparts.txt", test::catalogueText(editorParts));
    folder.write("sprits.txt", test::spriteListText(editorSprites, Sprite::maxParts));
    const DataFiles files = DataFiles::inFolder(folder.root().string());
    std::filesystem::copy_file(sampleData / "data.dat", files.data);

    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::fprintf(stderr, "partsprite_window_bench: cannot start the Allegro library: %s\n",
                     allegro_error);
        return 1;
    }
    install_keyboard();
    install_timer();
    install_mouse();
    set_color_depth(24);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, EditorWindow::width, EditorWindow::height, 0, 0) != 0) {
        std::fprintf(stderr, "partsprite_window_bench: cannot open a 1024x768 window: %s\n", allegro_error);
        return 1;
    }
    const std::unique_ptr<DATAFILE, DatafileDeleter> data(load_datafile(files.data.c_str()));
    if (data == nullptr) {
        std::fprintf(stderr, "partsprite_window_bench: cannot load %s\n", files.data.c_str());
        return 1;
    }
    EditorDocument document(files, data.get());
    if (document.getSprites().size() != static_cast<std::size_t>(editorSprites) ||
        document.getParts().size() != static_cast<std::size_t>(editorParts) ||
        !document.getSelection().sprite) {
        std::fprintf(stderr, "partsprite_window_bench: the document does not hold the generated files\n");
        return 1;
    }
    EditorWindow window(document, data.get());
    BareCanvas bare(document, data.get());
    const bool same = bareCallsMatchTheCanvas(document, data.get(), bare);

    std::vector<double> redraws;
    std::vector<double> canvases;

    for (int round = 0; round < warmUpRounds + rounds; ++round) {
        Clock::time_point start = Clock::now();
        window.redrawAll();
        const Milliseconds redraw = Clock::now() - start;
        start = Clock::now();
        acquire_screen();
        bare.draw(screen, EditorLayout::area("canvas").x, EditorLayout::area("canvas").y);
        release_screen();
        const Milliseconds canvas = Clock::now() - start;
        if (round >= warmUpRounds) {
            redraws.push_back(redraw.count());
            canvases.push_back(canvas.count());
        }
    }
    // A nudge of a slot of the selected sprite, back and forth, then the redraw of what it changed:
    // the sprite list, the slot fields and the canvas. The window checks the findings again once
    // the edits pause; that check is timed by itself.
    std::vector<double> nudges;
    std::vector<double> checks;
    document.selectSlot(1);
    window.redrawAll();
    for (int round = 0; round < warmUpRounds + rounds; ++round) {
        document.commit(EditorDocument::Needs::slot, [&document, round] {
            return document.spriteEdits().nudge(round % 2 == 0 ? 1 : -1, 0);
        });
        const Clock::time_point start = Clock::now();
        window.redrawChanged();
        const Milliseconds nudge = Clock::now() - start;
        if (round >= warmUpRounds) {
            nudges.push_back(nudge.count());
        }
    }
    for (int round = 0; round < warmUpRounds + rounds / 10 + 1; ++round) {
        const Clock::time_point start = Clock::now();
        document.refreshFindings();
        const Milliseconds check = Clock::now() - start;
        if (round >= warmUpRounds) {
            checks.push_back(check.count());
        }
    }
    // Single redraws are too short for a ratio each to say much: the rounds are taken in 20 runs of
    // consecutive ones, each giving the ratio of its sums.
    const std::size_t groups = std::min<std::size_t>(20, redraws.size());
    const std::size_t perGroup = redraws.size() / groups;
    std::vector<double> ratios;
    for (std::size_t g = 0; g < groups; ++g) {
        double redrawSum = 0;
        double canvasSum = 0;
        for (std::size_t i = g * perGroup; i < (g + 1) * perGroup; ++i) {
            redrawSum += redraws[i];
            canvasSum += canvases[i];
        }
        ratios.push_back(canvasSum > 0 ? redrawSum / canvasSum : 0.0);
    }
    printSpread("editor_ratio", ratios);
    std::printf("editor_ratio_pairs %zu\n", ratios.size());
    std::printf("editor_redraw_ms %.3f\n", median(redraws));
    std::printf("editor_bare_canvas_ms %.3f\n", median(canvases));
    std::printf("editor_redraw_max_ms %.3f\n", *std::max_element(redraws.begin(), redraws.end()));
    std::printf("editor_rounds %zu\n", redraws.size());
    std::printf("editor_nudge_redraw_ms %.3f\n", median(nudges));
    std::printf("editor_nudge_redraw_max_ms %.3f\n", *std::max_element(nudges.begin(), nudges.end()));
    std::printf("editor_check_ms %.3f\n", median(checks));
    std::printf("editor_bare_slots %zu\n", bare.slotCount());
    std::printf("editor_bare_matches %d\n", same ? 1 : 0);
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
    } else if (mode == "editor" && argc > 2) {
        status = partsprite::bench::measureEditor(std::atoi(argv[2]));
    } else {
        std::fprintf(stderr, "usage: partsprite_window_bench frames <slices> <seconds> | clock <seconds> | "
                             "editor <rounds>\n");
    }
    std::fflush(stdout);
    return status;
}
END_OF_MAIN()
