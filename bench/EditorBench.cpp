// Opening a large data folder in the editor, against the program's own loads of its two text
// files. The document loads both as the program does, notes where the sprite list's records begin
// and runs the check of the folder against the datafile, which the editor has read at start-up as
// the program reads it (a cost of the datafile alone, the same for any lists, and left out here).
#include "bench/GeneratedFolder.h"
#include "bench/PairBench.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "editor/EditorDocument.h"
#include "folder/DataFiles.h"
#include "platform/DatafileDeleter.h"
#include "platform/Sleep.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace partsprite::bench {

namespace {

// Functions, since a quick run is known only once main has begun.
int editorParts() {
    return sized(10000, 1000);
}
int editorSprites() {
    return sized(10000, 1000);
}

void noPause(std::uint32_t) {}

// A folder as the editor finds it, with the bundled datafile, so that the check reads real
// pictures.
GeneratedFolder& editorFolder() {
    static GeneratedFolder shared(editorParts(), editorSprites());
    return shared;
}

void openDocument(benchmark::State& state) {
    const DataFiles& files = editorFolder().getFiles();
    screen = nullptr;
    set_color_depth(24);
    const std::unique_ptr<DATAFILE, DatafileDeleter> data(load_datafile(files.data.c_str()));
    if (data == nullptr) {
        state.SkipWithError("cannot load the sample data.dat");
        return;
    }
    std::optional<EditorDocument> document(std::in_place, files, data.get());
    if (document->getSprites().size() != static_cast<std::size_t>(editorSprites()) ||
        document->getParts().size() != static_cast<std::size_t>(editorParts())) {
        state.SkipWithError("the document does not hold every record of the generated files");
    }
    document.reset();
    for (auto _ : state) {
        document.emplace(files, data.get());
        benchmark::DoNotOptimize(document->getSprites().data());
        // As for the loads below, freeing is not opening.
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

void loadBothLists(benchmark::State& state) {
    const DataFiles& files = editorFolder().getFiles();
    screen = nullptr;
    const SleepHandler previous = setSleepHandler(noPause);
    {
        SpritePartList catalogue;
        SpriteList sprites;
        catalogue.load(files.parts.c_str());
        sprites.load(files.sprites.c_str());
        if (catalogue.count() != editorParts() || sprites.count() != editorSprites()) {
            state.SkipWithError("the loads do not hold every record of the generated files");
        }
    }
    for (auto _ : state) {
        auto catalogue = std::make_unique<SpritePartList>();
        auto sprites = std::make_unique<SpriteList>();
        catalogue->load(files.parts.c_str());
        sprites->load(files.sprites.c_str());
        benchmark::DoNotOptimize(catalogue->count());
        benchmark::DoNotOptimize(sprites->count());
        state.PauseTiming();
        catalogue.reset();
        sprites.reset();
        state.ResumeTiming();
    }
    setSleepHandler(previous);
}

// The same, for the pairs, each opening and load timed without freeing what it made.
double openTimed(std::int64_t openings) {
    const DataFiles& files = editorFolder().getFiles();
    screen = nullptr;
    set_color_depth(24);
    static const std::unique_ptr<DATAFILE, DatafileDeleter> data(load_datafile(files.data.c_str()));
    double seconds = 0;
    for (std::int64_t i = 0; i < openings; ++i) {
        std::optional<EditorDocument> document;
        seconds += timeRuns(1, [&] { document.emplace(files, data.get()); });
        benchmark::DoNotOptimize(document->getSprites().data());
    }
    return seconds;
}

double loadsTimed(std::int64_t loads) {
    const DataFiles& files = editorFolder().getFiles();
    screen = nullptr;
    const SleepHandler previous = setSleepHandler(noPause);
    double seconds = 0;
    for (std::int64_t i = 0; i < loads; ++i) {
        auto catalogue = std::make_unique<SpritePartList>();
        auto sprites = std::make_unique<SpriteList>();
        seconds += timeRuns(1, [&] {
            catalogue->load(files.parts.c_str());
            sprites->load(files.sprites.c_str());
        });
        benchmark::DoNotOptimize(catalogue->count());
        benchmark::DoNotOptimize(sprites->count());
    }
    setSleepHandler(previous);
    return seconds;
}

const PairRegistration openPair({"editor.open", openTimed, loadsTimed, 15, 0.05});

// Timed by the clock on the wall, since part of the opening runs in another process.
BENCHMARK(openDocument)->Name("editor/open")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(loadBothLists)->Name("editor/loads")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace partsprite::bench
