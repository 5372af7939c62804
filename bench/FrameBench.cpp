// One frame of the demo composed on memory bitmaps, against the library calls it comes down to
// and against a plain copy of a frame's bytes.
#include "app/Demo.h"
#include "app/FrameLoop.h"
#include "bench/DemoFrameCalls.h"
#include "bench/PairBench.h"
#include "platform/Sleep.h"
#include "support/FixtureFolder.h"
#include "support/RecordFiles.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace partsprite::bench {

namespace {

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;
constexpr int frameBytes24 = FrameLoop::width * FrameLoop::height * 3;
constexpr int frameBytes32 = FrameLoop::width * FrameLoop::height * 4;

void noPause(std::uint32_t) {}

// The bundled pictures and catalogue, and a sprite 1 with all ten slots in use, loaded once.
class FrameScene {
public:
    FrameScene() {
        data = load_datafile((sampleData / "data.dat").c_str());
        if (data == nullptr) {
            throw std::runtime_error("cannot load the sample data.dat from " + sampleData.string());
        }
        background = static_cast<BITMAP*>(data[0].dat);
        backBuffer = create_bitmap_ex(24, FrameLoop::width, FrameLoop::height);
        lookupScreen = create_bitmap_ex(24, FrameLoop::width, FrameLoop::height);
        const SleepHandler previous = setSleepHandler(noPause);
        demo.load((sampleData / "charparts.txt").c_str(),
                  folder.write("sprits.txt", test::spriteListText(1, Sprite::maxParts)).c_str());
        setSleepHandler(previous);

        Sprite& sprite = demo.getSprites().findSprite(Demo::shownSpriteId);
        if (sprite.getPartCount() != Sprite::maxParts) {
            throw std::runtime_error("sprite 1 of the generated list does not use all ten slots");
        }
        calls.emplace(sprite, data);
        BITMAP* const previousScreen = screen;
        screen = lookupScreen;
        sameFrame = bothComposeTheSameFrame();
        screen = previousScreen;
    }

    FrameScene(const FrameScene&) = delete;
    FrameScene& operator=(const FrameScene&) = delete;

    ~FrameScene() {
        destroy_bitmap(lookupScreen);
        destroy_bitmap(backBuffer);
        unload_datafile(data);
    }

    /// The frame as the program composes it, its lookup line going to `screen`. Never inlined, here
    /// and below, so that scripts/bench can count a frame's instructions as this call's own.
    [[gnu::noinline]] void projectFrame() {
        blit(background, backBuffer, 0, 0, 0, 0, FrameLoop::width, FrameLoop::height);
        demo.drawStep(backBuffer, data);
    }

    /// The same frame from the library's calls alone, in the same order.
    [[gnu::noinline]] void directFrame() { calls->compose(background, backBuffer); }

    BITMAP* screenBitmap() const { return lookupScreen; }
    /// Whether the direct calls compose the program's frame; checked once, at construction.
    bool directCallsMatch() const { return sameFrame; }

private:
    // Whether both ways give the same back buffer and the same screen, pixel for pixel: the floor
    // is only a floor if it does the same work.
    bool bothComposeTheSameFrame() {
        using Bitmap = std::unique_ptr<BITMAP, decltype(&destroy_bitmap)>;
        Bitmap projectBuffer(create_bitmap_ex(24, FrameLoop::width, FrameLoop::height), destroy_bitmap);
        Bitmap projectScreen(create_bitmap_ex(24, FrameLoop::width, FrameLoop::height), destroy_bitmap);
        clear_to_color(lookupScreen, 0);
        projectFrame();
        blit(backBuffer, projectBuffer.get(), 0, 0, 0, 0, FrameLoop::width, FrameLoop::height);
        blit(lookupScreen, projectScreen.get(), 0, 0, 0, 0, FrameLoop::width, FrameLoop::height);
        clear_to_color(backBuffer, 0);
        clear_to_color(lookupScreen, 0);
        directFrame();
        for (int y = 0; y < FrameLoop::height; ++y) {
            for (int x = 0; x < FrameLoop::width; ++x) {
                if (getpixel(projectBuffer.get(), x, y) != getpixel(backBuffer, x, y) ||
                    getpixel(projectScreen.get(), x, y) != getpixel(lookupScreen, x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    test::FixtureFolder folder;
    DATAFILE* data = nullptr;
    BITMAP* background = nullptr;
    BITMAP* backBuffer = nullptr;
    BITMAP* lookupScreen = nullptr;
    Demo demo;
    std::optional<DemoFrameCalls> calls;
    bool sameFrame = false;
};

FrameScene& frameScene() {
    static FrameScene shared;
    return shared;
}

// Loads the scene before the first run, so that an instruction count of composeFrames (scripts/bench
// takes one under callgrind) holds frames and nothing else.
void loadScene(const benchmark::State&) {
    frameScene();
}

template <void (FrameScene::*compose)()> void composeFrames(benchmark::State& state) {
    FrameScene& frames = frameScene();
    screen = frames.screenBitmap();
    if (!frames.directCallsMatch()) {
        state.SkipWithError("the direct calls do not compose the program's frame");
    }
    for (auto _ : state) {
        (frames.*compose)();
        benchmark::ClobberMemory();
    }
    screen = nullptr;
}

void copyFrameBytes(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// The same frame, for the pairs: with `screen` the scene's, as the program has it.
double composeTimed(void (FrameScene::*compose)(), std::int64_t frames) {
    FrameScene& scene = frameScene();
    screen = scene.screenBitmap();
    const double seconds = timeRuns(frames, [&] {
        (scene.*compose)();
        benchmark::ClobberMemory();
    });
    screen = nullptr;
    return seconds;
}

double copyTimed(std::size_t bytes, std::int64_t copies) {
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);
    return timeRuns(copies, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    });
}

const PairRegistration
    directPair({"frame.direct", [](std::int64_t n) { return composeTimed(&FrameScene::projectFrame, n); },
                [](std::int64_t n) { return composeTimed(&FrameScene::directFrame, n); }, 21, 0.05,
                [] { return frameScene().directCallsMatch() ? std::string() : "NOT-SAME"; }});
const PairRegistration copyPair({"frame.memcpy",
                                 [](std::int64_t n) { return composeTimed(&FrameScene::projectFrame, n); },
                                 [](std::int64_t n) { return copyTimed(frameBytes24, n); }});

BENCHMARK(composeFrames<&FrameScene::projectFrame>)->Name("frame/project")->Setup(loadScene);
BENCHMARK(composeFrames<&FrameScene::directFrame>)->Name("frame/direct")->Setup(loadScene);
BENCHMARK(copyFrameBytes)->Name("frame/memcpy")->Arg(frameBytes24);
BENCHMARK(copyFrameBytes)->Name("present/memcpy")->Arg(frameBytes32);

} // namespace

} // namespace partsprite::bench
