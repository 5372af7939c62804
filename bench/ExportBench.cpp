// The texture atlas of 10 000 sprites of ten parts, exported as a user runs it, against the contact
// sheet of render --all of the same sprites, and the export's peak memory against the atlas's pixels;
// and the same of 100 000 sprites, where an export that looked each sprite up by walking the list
// took 143 s rather than a tenth of 30; and the export of the 10 000 sprites in four variants
// against the same export in one of them, time and peak memory, which a recolour made once per
// frame rather than once per variant would multiply.
#include "bench/PairBench.h"
#include "bench/ToolPeak.h"
#include "platform/Sleep.h"
#include "support/FixtureFolder.h"
#include "support/RecordFiles.h"
#include "tool/Tool.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace partsprite::bench {

namespace {

// A function, since a quick run is known only once main has begun.
int exportSprites() {
    return sized(10000, 500);
}

void noPause(std::uint32_t) {}

// The sample's parts, ten a sprite, each a pixel or two off the one before in a pattern that
// differs from sprite to sprite, so that every frame is its own and all fit one atlas at scale 1
// (the program's own spread of 40 pixels a slot would give frames of 424 pixels at scale 2).
const test::FixtureFolder& exportFolder() {
    static const test::FixtureFolder folder;
    static const bool written = [] {
        const std::filesystem::path sample = PARTSPRITE_SAMPLE_DATA;
        std::filesystem::copy_file(sample / "charparts.txt", folder.root() / "charparts.txt");
        std::filesystem::copy_file(sample / "data.dat", folder.root() / "data.dat");
        folder.write("sprits.txt", test::jitteredSpriteListText(exportSprites()));
        return true;
    }();
    (void)written;
    return folder;
}

// The same sprites with four variants beside them, each of another kind: a recolour of every part,
// a mirror, a skin and a recolour of one part.
const test::FixtureFolder& variantFolder() {
    static const test::FixtureFolder folder;
    static const bool written = [] {
        const std::filesystem::path sample = PARTSPRITE_SAMPLE_DATA;
        std::filesystem::copy_file(sample / "charparts.txt", folder.root() / "charparts.txt");
        std::filesystem::copy_file(sample / "data.dat", folder.root() / "data.dat");
        folder.write("sprits.txt", test::jitteredSpriteListText(exportSprites()));
        folder.write("variants.txt",
                     "4,\n"
                     "green\n0,0,\n3,\n#ec5846 #46b45a\n#b8363a #2e8a44\n#ff9270 #8ee08a\n0,\n"
                     "left\n1,0,\n0,\n0,\n"
                     "stride\n0,1,1,5,\n0,\n0,\n"
                     "dark\n0,0,\n2,\n#7a482a #30201a\n#583220 #181010\n1,3,\n");
        return true;
    }();
    (void)written;
    return folder;
}

int hugeSprites() {
    return sized(100000, 2000);
}

// Ten times the sprites in the same pattern, of parts of 2x2 pixels from the middle of the
// sample's cells, so that all their frames still fit one atlas.
const test::FixtureFolder& hugeFolder() {
    static const test::FixtureFolder folder;
    static const bool written = [] {
        const std::filesystem::path sample = PARTSPRITE_SAMPLE_DATA;
        std::filesystem::copy_file(sample / "data.dat", folder.root() / "data.dat");
        std::string parts = "7,\n";
        for (int id = 1; id <= 7; ++id) {
            // Column 8 + 16k, row 8 of 2x2 cells: (16 + 32k, 16), the middle of cell k of sheet 3.
            parts += "dot" + std::to_string(id) + "\n" + std::to_string(id) + ",3," +
                     std::to_string(8 + 16 * ((id - 1) % 5)) + ",8,2,2,\n";
        }
        folder.write("charparts.txt", parts);
        folder.write("sprits.txt", test::jitteredSpriteListText(hugeSprites()));
        return true;
    }();
    (void)written;
    return folder;
}

double toolTimed(std::int64_t runs, const std::vector<std::string>& arguments) {
    screen = nullptr;
    const SleepHandler previous = setSleepHandler(noPause);
    double seconds = 0;
    for (std::int64_t i = 0; i < runs; ++i) {
        std::ostringstream out;
        std::ostringstream errors;
        seconds += timeRuns(1, [&] {
            Tool tool(out, errors);
            benchmark::DoNotOptimize(tool.run(arguments));
        });
    }
    setSleepHandler(previous);
    return seconds;
}

double exportTimed(std::int64_t runs) {
    const std::string folder = exportFolder().root().string();
    return toolTimed(runs, {"export", folder, "--scale", "1", "--out", folder + "/atlas.png"});
}

double renderAllTimed(std::int64_t runs) {
    const std::string folder = exportFolder().root().string();
    return toolTimed(runs, {"render", folder, "--all", "--out", folder + "/sheet.png"});
}

std::vector<std::string> variantExport(const std::string& variants, const std::string& out) {
    const std::string folder = variantFolder().root().string();
    return {"export", folder, "--scale", "1", "--variants", variants, "--out", folder + "/" + out};
}

double variantsTimed(std::int64_t runs) {
    return toolTimed(runs, variantExport("all", "variants.png"));
}

double oneVariantTimed(std::int64_t runs) {
    return toolTimed(runs, variantExport("green", "variant.png"));
}

double hugeExportTimed(std::int64_t runs) {
    const std::string folder = hugeFolder().root().string();
    return toolTimed(runs, {"export", folder, "--scale", "1", "--out", folder + "/atlas.png"});
}

double hugeRenderAllTimed(std::int64_t runs) {
    const std::string folder = hugeFolder().root().string();
    return toolTimed(runs, {"render", folder, "--all", "--out", folder + "/sheet.png"});
}

// The frames the huge export wrote, from its JSON: the row says what it measured.
std::string hugeFrames() {
    const std::string folder = hugeFolder().root().string();
    const double seconds = hugeExportTimed(1);
    std::ifstream json(folder + "/atlas.json");
    const std::string text((std::istreambuf_iterator<char>(json)), std::istreambuf_iterator<char>());
    std::size_t frames = 0;
    for (std::size_t at = text.find("\"frame\":"); at != std::string::npos;
         at = text.find("\"frame\":", at + 1)) {
        ++frames;
    }
    std::ostringstream note;
    note << frames << ' ' << seconds;
    return note.str();
}

// Width times height times 4 of the PNG at `path`, from its header; 0 when it cannot be read.
long long atlasBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) {
        return 0;
    }
    const auto number = [&](int at) {
        return static_cast<long long>(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 |
               header[at + 3];
    };
    return number(16) * number(20) * 4;
}

// The built tool's export in a process of its own: its peak resident memory in KiB, the atlas's
// RGBA bytes, its exit status and this process's resident memory at the fork (counted into the
// peak too, which is the tool's only while above it).
std::string peakOfTheExport() {
    const std::string folder = exportFolder().root().string();
    const std::string out = folder + "/peak.png";
    const std::optional<test::ProcessPeak> peak = toolPeak({"export", folder, "--scale", "1", "--out", out});
    if (!peak) {
        return "0 0 -1 0";
    }
    std::ostringstream note;
    note << peak->peakKiB << ' ' << atlasBytes(out) << ' ' << peak->status << ' ' << peak->residentAtFork;
    return note.str();
}

// The peaks of the export in four variants and in one, each the built tool in a process of its own:
// both in KiB, both exit statuses and this process's resident memory at the forks, the larger.
std::string peaksOfTheVariants() {
    const std::optional<test::ProcessPeak> all = toolPeak(variantExport("all", "peak-all.png"));
    const std::optional<test::ProcessPeak> one = toolPeak(variantExport("green", "peak-one.png"));
    if (!all || !one) {
        return "0 0 -1 -1 0";
    }
    std::ostringstream note;
    note << all->peakKiB << ' ' << one->peakKiB << ' ' << all->status << ' ' << one->status << ' '
         << std::max(all->residentAtFork, one->residentAtFork);
    return note.str();
}

// 15 pairs of seconds each.
const PairRegistration exportPair({"export.large", exportTimed, renderAllTimed, 15, 0.0, peakOfTheExport});
const PairRegistration variantsPair({"export.variants", variantsTimed, oneVariantTimed, 15, 0.0,
                                     peaksOfTheVariants});
const PairRegistration hugePair({"export.huge", hugeExportTimed, hugeRenderAllTimed, 15, 0.0, hugeFrames});

} // namespace

} // namespace partsprite::bench
