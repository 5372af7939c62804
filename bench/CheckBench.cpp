// The data check of a large folder as a user runs it, against the program's own loads of the same
// three files, and the check's peak memory against the size of the files.
#include "app/Startup.h"
#include "bench/GeneratedFolder.h"
#include "bench/PairBench.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "platform/DatafileDeleter.h"
#include "platform/Sleep.h"
#include "tool/DataFiles.h"
#include "tool/Tool.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace partsprite::bench {

namespace {

constexpr int checkParts = 1000000;
constexpr int checkSprites = 100000;

void noPause(std::uint32_t) {}

// A million parts and a hundred thousand sprites of ten parts.
GeneratedFolder& checkFolder() {
    static GeneratedFolder shared(checkParts, checkSprites);
    return shared;
}

int runCheck(std::ostream& out) {
    std::ostringstream errors;
    Tool tool(out, errors);
    return tool.run({"check", checkFolder().path()});
}

double checkTimed(std::int64_t checks) {
    screen = nullptr;
    const SleepHandler previous = setSleepHandler(noPause);
    double seconds = 0;
    for (std::int64_t i = 0; i < checks; ++i) {
        std::ostringstream out;
        seconds += timeRuns(1, [&] { benchmark::DoNotOptimize(runCheck(out)); });
    }
    setSleepHandler(previous);
    return seconds;
}

// The program's loads of the three files: the datafile as it starts, then both lists, which it
// keeps; freeing them is left out.
double loadsTimed(std::int64_t loads) {
    const DataFiles& files = checkFolder().getFiles();
    screen = nullptr;
    const SleepHandler previous = setSleepHandler(noPause);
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
    setSleepHandler(previous);
    return seconds;
}

// This process's resident memory now, in KiB.
long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The built tool's check of the folder in a process of its own: its peak resident memory in KiB,
// as the system counts it for the process (the child it reads the datafile in first is counted
// apart and is small), the files' size, its exit status, the in-process check's, and this
// process's resident memory at the fork. The system counts the forked copy of this process into
// the peak as well, so the peak is the tool's only while it is above that last figure.
std::string peakOfTheTool() {
    const std::string folder = checkFolder().path();
    const long residentAtFork = residentKiB();
    const pid_t child = fork();
    if (child == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        execl(PARTSPRITE_TOOL, PARTSPRITE_TOOL, "check", folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return "0 0 -1";
    }
    std::ostringstream out;
    std::ostringstream check;
    out << usage.ru_maxrss << ' ' << checkFolder().bytes() << ' '
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ' ' << runCheck(check) << ' ' << residentAtFork;
    return out.str();
}

// 15 pairs of seconds each: the table's slowest figure.
const PairRegistration checkPair({"check.large", checkTimed, loadsTimed, 15, 0.0, peakOfTheTool});

} // namespace

} // namespace partsprite::bench
