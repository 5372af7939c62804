// The data check of a large folder and the drawing of its sprite 1, as a user runs them, against
// the program's own loads of the same three files, and each one's peak memory against the size of
// the files.
#include "app/Startup.h"
#include "bench/GeneratedFolder.h"
#include "bench/PairBench.h"
#include "bench/ToolPeak.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "folder/DataFiles.h"
#include "platform/DatafileDeleter.h"
#include "platform/ScopedSleepHandler.h"
#include "tool/Tool.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace partsprite::bench {

namespace {

// A million parts and a hundred thousand sprites of ten parts.
GeneratedFolder& checkFolder() {
    static GeneratedFolder shared(sized(1000000, 20000), sized(100000, 2000));
    return shared;
}

int runCheck(std::ostream& out) {
    std::ostringstream errors;
    Tool tool(out, errors);
    return tool.run({"check", checkFolder().path()});
}

// Where the drawing of sprite 1 goes, inside the folder (its size was taken before). BMP, which
// the library writes without the PNG add-on that only the tool registers.
std::string renderedPicture() {
    return checkFolder().path() + "/sprite1.bmp";
}

int runRender(std::ostream& out) {
    std::ostringstream errors;
    Tool tool(out, errors);
    return tool.run({"render", checkFolder().path(), "--sprite", "1", "--out", renderedPicture()});
}

// `runs` runs of the tool's `command` (runCheck or runRender), in-process.
double toolTimed(int (*command)(std::ostream&), std::int64_t runs) {
    screen = nullptr;
    const ScopedSleepHandler noPauses;
    double seconds = 0;
    for (std::int64_t i = 0; i < runs; ++i) {
        std::ostringstream out;
        seconds += timeRuns(1, [&] { benchmark::DoNotOptimize(command(out)); });
    }
    return seconds;
}

double checkTimed(std::int64_t checks) {
    return toolTimed(runCheck, checks);
}

double renderTimed(std::int64_t renders) {
    return toolTimed(runRender, renders);
}

// The program's loads of the three files: the datafile as it starts, then both lists, which it
// keeps; freeing them is left out.
double loadsTimed(std::int64_t loads) {
    const DataFiles& files = checkFolder().getFiles();
    screen = nullptr;
    const ScopedSleepHandler noPauses;
    double seconds = 0;
    for (std::int64_t i = 0; i < loads; ++i) {
        std::unique_ptr<DATAFILE, DatafileDeleter> data;
        auto catalogue = std::make_unique<SpritePartList>();
        auto sprites = std::make_unique<SpriteList>();
        seconds += timeRuns(1, [&] {
            std::string error;
            data.reset(loadGameData(files.data.c_str(), error));
            catalogue->load(files.parts.c_str());
            sprites->load(files.sprites.c_str());
        });
        benchmark::DoNotOptimize(data.get());
    }
    return seconds;
}

// The built tool run with `arguments` in a process of its own: its peak resident memory in KiB,
// as the system counts it for the process (the child it reads the datafile in first is counted
// apart and is small), the files' size, its exit status, the status of the same command run
// in-process by `inProcess`, and this process's resident memory at the fork, below which the peak
// is not the tool's.
std::string peakOfTheTool(const std::vector<std::string>& arguments, int (*inProcess)(std::ostream&)) {
    const std::optional<test::ProcessPeak> peak = toolPeak(arguments);
    if (!peak) {
        return "0 0 -1";
    }
    std::ostringstream out;
    std::ostringstream check;
    out << peak->peakKiB << ' ' << checkFolder().bytes() << ' ' << peak->status << ' ';
    // In-process as the tool runs, which never pauses.
    const ScopedSleepHandler noPauses;
    out << inProcess(check) << ' ' << peak->residentAtFork;
    return out.str();
}

std::string peakOfTheCheck() {
    return peakOfTheTool({"check", checkFolder().path()}, runCheck);
}

std::string peakOfTheRender() {
    return peakOfTheTool({"render", checkFolder().path(), "--sprite", "1", "--out", renderedPicture()},
                         runRender);
}

// 15 pairs of seconds each: the table's slowest figures.
const PairRegistration checkPair({"check.large", checkTimed, loadsTimed, 15, 0.0, peakOfTheCheck});
const PairRegistration renderPair({"render.large", renderTimed, loadsTimed, 15, 0.0, peakOfTheRender});

} // namespace

} // namespace partsprite::bench
