// The record reader through both loaders, against standard formatted reads of the same files and
// against the same loads from the files' texts already in memory, beside reading the files alone. The pause
// is replaced and there is no screen, so the loaders' status texts draw nothing: what is left is reading,
// parsing and building the lists. Each load is timed warm, as every load after the first in one process,
// and cold, as the program, the tool and the editor meet it at start.
#include "bench/PairBench.h"
#include "data/RecordReader.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "platform/Sleep.h"
#include "support/FixtureFolder.h"
#include "support/RecordFiles.h"

#include <allegro.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace partsprite::bench {

namespace {

// Several MB each: 40 000 sprites of ten parts, 150 000 parts.
// Functions, since a quick run is known only once main has begun.
int spriteRecords() {
    return sized(40000, 4000);
}
int partRecords() {
    return sized(150000, 15000);
}

void noPause(std::uint32_t) {}

struct RecordFile {
    std::string path;
    std::size_t numbers = 0;
    std::string text;
};

class ReaderFiles {
public:
    ReaderFiles() {
        const std::string spriteText = test::spriteListText(spriteRecords(), 10);
        sprites = {folder.write("sprits.txt", spriteText), test::numbersIn(spriteText), spriteText};
        const std::string partText = test::catalogueText(partRecords());
        parts = {folder.write("charparts.txt", partText), test::numbersIn(partText), partText};
    }

    RecordFile sprites;
    RecordFile parts;

private:
    test::FixtureFolder folder;
};

ReaderFiles& files() {
    static ReaderFiles shared;
    return shared;
}

void countNumbers(benchmark::State& state, const RecordFile& file) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * file.numbers));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file.path)));
}

// What the heap holds when a load starts. Warm: the memory the last load freed, as for every load
// after the first in one process, which then touches no fresh page. Cold: none of it, as in a fresh
// process (the program, the tool and the editor each load once at start): the heap is given back to
// the system after every run, outside the timing, so that every run pays for fresh memory as a
// first load does. glibc gives freed memory back by itself only past a threshold that its first
// large frees raise, so a process that loads again and again stays warm.
enum class Heap { warm, cold };

void afterRun(Heap heap) {
    if (heap == Heap::cold) {
        malloc_trim(0);
    }
}

template <typename List> void loadList(benchmark::State& state, const RecordFile& file, Heap heap) {
    screen = nullptr;
    const SleepHandler previous = setSleepHandler(noPause);
    for (auto _ : state) {
        auto list = std::make_unique<List>();
        list->load(file.path.c_str());
        benchmark::DoNotOptimize(list->count());
        // Freeing the nodes is not reading.
        state.PauseTiming();
        list.reset();
        afterRun(heap);
        state.ResumeTiming();
    }
    setSleepHandler(previous);
    countNumbers(state, file);
}

void loadSprites(benchmark::State& state) {
    loadList<SpriteList>(state, files().sprites, Heap::warm);
}

void loadParts(benchmark::State& state) {
    loadList<SpritePartList>(state, files().parts, Heap::warm);
}

void loadSpritesCold(benchmark::State& state) {
    loadList<SpriteList>(state, files().sprites, Heap::cold);
}

void loadPartsCold(benchmark::State& state) {
    loadList<SpritePartList>(state, files().parts, Heap::cold);
}

// The plain formatted loop: a number and the character after it, over the whole file.
void streamSpriteFile(const RecordFile& file) {
    std::ifstream in(file.path);
    long long sum = 0;
    int number = 0;
    char separator = 0;
    while (in >> number >> separator) {
        sum += number;
    }
    benchmark::DoNotOptimize(sum);
}

// As above, with the name of each part read as a word before its six numbers.
void streamPartFile(const RecordFile& file) {
    std::ifstream in(file.path);
    long long sum = 0;
    int number = 0;
    char separator = 0;
    std::string name;
    int total = 0;
    in >> total >> separator;
    for (int record = 0; record < total; ++record) {
        in >> name;
        sum += static_cast<long long>(name.size());
        for (int field = 0; field < 6; ++field) {
            in >> number >> separator;
            sum += number;
        }
    }
    benchmark::DoNotOptimize(sum);
}

void readFileIntoMemory(const RecordFile& file) {
    std::FILE* handle = std::fopen(file.path.c_str(), "r");
    std::string content(std::filesystem::file_size(file.path), '\0');
    const std::size_t got = std::fread(content.data(), 1, content.size(), handle);
    std::fclose(handle);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(content.data());
}

void streamSprites(benchmark::State& state) {
    for (auto _ : state) {
        streamSpriteFile(files().sprites);
    }
    countNumbers(state, files().sprites);
}

void streamParts(benchmark::State& state) {
    for (auto _ : state) {
        streamPartFile(files().parts);
    }
    countNumbers(state, files().parts);
}

void readIntoMemory(benchmark::State& state, const RecordFile& file) {
    for (auto _ : state) {
        readFileIntoMemory(file);
    }
    countNumbers(state, file);
}

void readSpritesIntoMemory(benchmark::State& state) {
    readIntoMemory(state, files().sprites);
}

void readPartsIntoMemory(benchmark::State& state) {
    readIntoMemory(state, files().parts);
}

// Where a pair's load takes its text from: the file, or the file's text already in memory.
enum class LoadSource { file, text };

// The same, for the pairs. Each load is timed without freeing its list, as above. From memory, the
// text is copied into the reader's string outside the timing, so that the load from the file over
// it is one plus the read's share. Against reading the file alone, that share weighed the kernel's
// copies against parsing, whose speeds this machine does not keep in one ratio from run to run (a
// fifth and more apart), while the loads from the file and from memory, work of one kind, hold.
template <typename List>
double loadTimed(const RecordFile& file, std::int64_t loads, LoadSource source = LoadSource::file,
                 Heap heap = Heap::warm) {
    screen = nullptr;
    const SleepHandler previous = setSleepHandler(noPause);
    double seconds = 0;
    for (std::int64_t i = 0; i < loads; ++i) {
        auto list = std::make_unique<List>();
        std::string text = source == LoadSource::text ? file.text : std::string();
        seconds += timeRuns(1, [&] {
            if (source == LoadSource::file) {
                list->load(file.path.c_str());
                return;
            }
            RecordReader reader = RecordReader::fromText(std::move(text));
            list->load(reader);
        });
        benchmark::DoNotOptimize(list->count());
        list.reset();
        afterRun(heap);
    }
    setSleepHandler(previous);
    return seconds;
}

double streamTimed(void (*stream)(const RecordFile&), const RecordFile& file, std::int64_t reads,
                   Heap heap = Heap::warm) {
    if (heap == Heap::warm) {
        return timeRuns(reads, [&] { stream(file); });
    }
    double seconds = 0;
    for (std::int64_t i = 0; i < reads; ++i) {
        seconds += timeRuns(1, [&] { stream(file); });
        afterRun(heap);
    }
    return seconds;
}

// The seconds of one read of the file into memory, from twenty reads with the heap as the pair has
// it: the memory pairs' note.
std::string readSeconds(const RecordFile& file, Heap heap = Heap::warm) {
    constexpr std::int64_t reads = 20;
    double seconds = 0;
    for (std::int64_t i = 0; i < reads; ++i) {
        seconds += timeRuns(1, [&] { readFileIntoMemory(file); });
        afterRun(heap);
    }
    return secondsEach(seconds, reads);
}

// The stream pairs' note is the number of numbers in the file, for the rate.
const PairRegistration spriteStreamPair(
    {"reader.sprites.stream", [](std::int64_t n) { return loadTimed<SpriteList>(files().sprites, n); },
     [](std::int64_t n) { return streamTimed(streamSpriteFile, files().sprites, n); }, 21, 0.05,
     [] { return std::to_string(files().sprites.numbers); }});
const PairRegistration spriteMemoryPair(
    {"reader.sprites.memory", [](std::int64_t n) { return loadTimed<SpriteList>(files().sprites, n); },
     [](std::int64_t n) { return loadTimed<SpriteList>(files().sprites, n, LoadSource::text); }, 21, 0.05,
     [] { return readSeconds(files().sprites); }});
const PairRegistration partStreamPair(
    {"reader.parts.stream", [](std::int64_t n) { return loadTimed<SpritePartList>(files().parts, n); },
     [](std::int64_t n) { return streamTimed(streamPartFile, files().parts, n); }, 21, 0.05,
     [] { return std::to_string(files().parts.numbers); }});
const PairRegistration partMemoryPair(
    {"reader.parts.memory", [](std::int64_t n) { return loadTimed<SpritePartList>(files().parts, n); },
     [](std::int64_t n) { return loadTimed<SpritePartList>(files().parts, n, LoadSource::text); }, 21, 0.05,
     [] { return readSeconds(files().parts); }});
// The same two loads cold, each against its floor run cold as well.
const PairRegistration spriteColdStreamPair(
    {"reader.sprites.cold.stream",
     [](std::int64_t n) { return loadTimed<SpriteList>(files().sprites, n, LoadSource::file, Heap::cold); },
     [](std::int64_t n) { return streamTimed(streamSpriteFile, files().sprites, n, Heap::cold); }, 21, 0.05,
     [] { return std::to_string(files().sprites.numbers); }});
const PairRegistration spriteColdMemoryPair(
    {"reader.sprites.cold.memory",
     [](std::int64_t n) { return loadTimed<SpriteList>(files().sprites, n, LoadSource::file, Heap::cold); },
     [](std::int64_t n) { return loadTimed<SpriteList>(files().sprites, n, LoadSource::text, Heap::cold); },
     21, 0.05, [] { return readSeconds(files().sprites, Heap::cold); }});
const PairRegistration partColdStreamPair(
    {"reader.parts.cold.stream",
     [](std::int64_t n) { return loadTimed<SpritePartList>(files().parts, n, LoadSource::file, Heap::cold); },
     [](std::int64_t n) { return streamTimed(streamPartFile, files().parts, n, Heap::cold); }, 21, 0.05,
     [] { return std::to_string(files().parts.numbers); }});
const PairRegistration partColdMemoryPair(
    {"reader.parts.cold.memory",
     [](std::int64_t n) { return loadTimed<SpritePartList>(files().parts, n, LoadSource::file, Heap::cold); },
     [](std::int64_t n) { return loadTimed<SpritePartList>(files().parts, n, LoadSource::text, Heap::cold); },
     21, 0.05, [] { return readSeconds(files().parts, Heap::cold); }});

BENCHMARK(loadSprites)->Name("reader/sprites/loader")->Unit(benchmark::kMillisecond);
BENCHMARK(streamSprites)->Name("reader/sprites/ifstream")->Unit(benchmark::kMillisecond);
BENCHMARK(readSpritesIntoMemory)->Name("reader/sprites/memory")->Unit(benchmark::kMillisecond);
BENCHMARK(loadParts)->Name("reader/parts/loader")->Unit(benchmark::kMillisecond);
BENCHMARK(loadSpritesCold)->Name("reader/sprites/loader/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(loadPartsCold)->Name("reader/parts/loader/cold")->Unit(benchmark::kMillisecond);
BENCHMARK(streamParts)->Name("reader/parts/ifstream")->Unit(benchmark::kMillisecond);
BENCHMARK(readPartsIntoMemory)->Name("reader/parts/memory")->Unit(benchmark::kMillisecond);

} // namespace

} // namespace partsprite::bench
