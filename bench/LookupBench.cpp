// Looking sprite 1 up in lists of growing length: with the line every lookup draws on the
// screen, and the walk alone. Sprite 1 is the oldest node, so both walk the whole list.
#include "bench/PairBench.h"
#include "bench/RecordFiles.h"
#include "data/SpriteList.h"
#include "platform/Sleep.h"
#include "support/FixtureFolder.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace partsprite::bench {

namespace {

void noPause(std::uint32_t) {}

SpriteList& listOf(int sprites) {
    static std::map<int, std::unique_ptr<SpriteList>> lists;
    std::unique_ptr<SpriteList>& list = lists[sprites];
    if (list == nullptr) {
        test::FixtureFolder folder;
        list = std::make_unique<SpriteList>();
        const SleepHandler previous = setSleepHandler(noPause);
        list->load(folder.write("sprits.txt", spriteListText(sprites, 1)).c_str());
        setSleepHandler(previous);
    }
    return *list;
}

struct LookupScreen {
    LookupScreen() : bitmap(create_bitmap_ex(24, 640, 480)) { screen = bitmap; }
    ~LookupScreen() {
        screen = nullptr;
        destroy_bitmap(bitmap);
    }
    LookupScreen(const LookupScreen&) = delete;
    LookupScreen& operator=(const LookupScreen&) = delete;
    BITMAP* bitmap;
};

void findWithLine(benchmark::State& state) {
    SpriteList& list = listOf(static_cast<int>(state.range(0)));
    const LookupScreen lookupScreen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&list.findSprite(1));
    }
}

void walkAlone(benchmark::State& state) {
    SpriteList& list = listOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.indexOf(1));
    }
}

double findTimed(int sprites, std::int64_t finds) {
    SpriteList& list = listOf(sprites);
    const LookupScreen lookupScreen;
    return timeRuns(finds, [&] { benchmark::DoNotOptimize(&list.findSprite(1)); });
}

double walkTimed(int sprites, std::int64_t walks) {
    SpriteList& list = listOf(sprites);
    return timeRuns(walks, [&] { benchmark::DoNotOptimize(list.indexOf(1)); });
}

PairFigure lookupPair(int sprites) {
    return PairFigure{"lookup." + std::to_string(sprites),
                      [sprites](std::int64_t n) { return findTimed(sprites, n); },
                      [sprites](std::int64_t n) { return walkTimed(sprites, n); }};
}

const PairRegistration lookup10(lookupPair(10));
const PairRegistration lookup100(lookupPair(100));
const PairRegistration lookup1000(lookupPair(1000));
const PairRegistration lookup10000(lookupPair(10000));

BENCHMARK(findWithLine)->Name("lookup/find")->RangeMultiplier(10)->Range(10, 10000);
BENCHMARK(walkAlone)->Name("lookup/walk")->RangeMultiplier(10)->Range(10, 10000);

} // namespace

} // namespace partsprite::bench
