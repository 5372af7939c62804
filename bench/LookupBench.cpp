// Looking sprite 1 up in lists of growing length: with the line every lookup draws on the
// screen, and the walk alone. Sprite 1 is the oldest node, so both walk the whole list. The pairs
// set the lookup beside its own two parts made directly, the line drawn and the walk, and give the
// walk alone as a figure: a ratio of the lookup to the walk alone weighs drawing text against a
// few pointer loads, whose speeds this machine does not keep in one ratio (it moved by a fifth from
// one run to the next), while the lookup against its own parts, work of one kind, holds.
#include "bench/PairBench.h"
#include "data/SpriteList.h"
#include "platform/ScreenText.h"
#include "platform/Sleep.h"
#include "support/FixtureFolder.h"
#include "support/RecordFiles.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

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
        list->load(folder.write("sprits.txt", test::spriteListText(sprites, 1)).c_str());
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

// The line formatted and drawn as findSprite draws it, then the walk.
void lineAndWalk(const SpriteList& list) {
    char line[sizeof "looking for id  source:-2147483648"];
    std::snprintf(line, sizeof line, "looking for id  source:%d", 1);
    drawWhiteText(screen, line, 40, 300);
    benchmark::DoNotOptimize(list.indexOf(1));
}

double lineAndWalkTimed(int sprites, std::int64_t finds) {
    const SpriteList& list = listOf(sprites);
    const LookupScreen lookupScreen;
    return timeRuns(finds, [&] { lineAndWalk(list); });
}

// Whether the floor draws what the lookup draws, pixel for pixel: it is only a floor if it does the
// same work.
bool floorDrawsTheLookupsLine(SpriteList& list) {
    const LookupScreen fromLookup;
    clear_to_color(fromLookup.bitmap, 0);
    list.findSprite(1);
    const LookupScreen fromFloor;
    clear_to_color(fromFloor.bitmap, 0);
    lineAndWalk(list);
    for (int y = 0; y < fromLookup.bitmap->h; ++y) {
        for (int x = 0; x < fromLookup.bitmap->w; ++x) {
            if (getpixel(fromLookup.bitmap, x, y) != getpixel(fromFloor.bitmap, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The note: seconds of one walk alone, from a sample of about 50 ms, and NOT-SAME when the floor
// does not draw the lookup's line.
std::string lookupNote(int sprites) {
    const std::int64_t walks = std::max<std::int64_t>(1, static_cast<std::int64_t>(5e6 / sprites));
    const std::string walk = secondsEach(walkTimed(sprites, walks), walks);
    return floorDrawsTheLookupsLine(listOf(sprites)) ? walk : walk + " NOT-SAME";
}

PairFigure lookupPair(int sprites) {
    return PairFigure{"lookup." + std::to_string(sprites),
                      [sprites](std::int64_t n) { return findTimed(sprites, n); },
                      [sprites](std::int64_t n) { return lineAndWalkTimed(sprites, n); },
                      21,
                      0.05,
                      [sprites] { return lookupNote(sprites); }};
}

const PairRegistration lookup10(lookupPair(10));
const PairRegistration lookup100(lookupPair(100));
const PairRegistration lookup1000(lookupPair(1000));
const PairRegistration lookup10000(lookupPair(10000));

BENCHMARK(findWithLine)->Name("lookup/find")->RangeMultiplier(10)->Range(10, 10000);
BENCHMARK(walkAlone)->Name("lookup/walk")->RangeMultiplier(10)->Range(10, 10000);

} // namespace

} // namespace partsprite::bench
