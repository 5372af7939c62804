// Bringing a 2048x2048 picture into the bundled data.dat with partsprite-tool (read the PNG,
// convert, write the file packed as it is, read it back, rename), against the library's dat tool
// making the same entry from the same picture saved as BMP. Both are the built programs, run as a
// user runs them; copying the datafile into place before each run is not timed.
#include "bench/PairBench.h"
#include "support/FixtureFolder.h"

#include <allegro.h>
#include <loadpng.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace partsprite::bench {

namespace {

namespace fs = std::filesystem;

// A function, since a quick run is known only once main has begun.
int side() {
    return sized(2048, 256);
}

// A sheet as artists draw them: cells of colour on the mask colour.
void makePictures(const test::FixtureFolder& folder) {
    BITMAP* picture = create_bitmap_ex(24, side(), side());
    for (int y = 0; y < side(); ++y) {
        for (int x = 0; x < side(); ++x) {
            const bool mask = (x / 32 + y / 32) % 3 == 0;
            putpixel(picture, x, y,
                     mask ? makecol24(255, 0, 255) : makecol24((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255));
        }
    }
    const bool failed = save_png(folder.path("sheet.png").c_str(), picture, nullptr) != 0 ||
                        save_bitmap(folder.path("sheet.bmp").c_str(), picture, nullptr) != 0;
    destroy_bitmap(picture);
    if (failed) {
        throw std::runtime_error("cannot write the benchmark's pictures");
    }
}

struct AddFolders {
    test::FixtureFolder folder;
    AddFolders() {
        makePictures(folder);
        fs::create_directory(folder.path("tool"));
        fs::create_directory(folder.path("dat"));
    }
};

AddFolders& folders() {
    static AddFolders made;
    return made;
}

double timedCommand(std::int64_t iterations, const std::string& copyTo, const std::string& command) {
    double seconds = 0;
    const fs::path sample = fs::path(PARTSPRITE_SAMPLE_DATA) / "data.dat";
    for (std::int64_t i = 0; i < iterations; ++i) {
        fs::copy_file(sample, copyTo, fs::copy_options::overwrite_existing);
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("failed: " + command);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return seconds;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

const PairRegistration addPicture(PairFigure(
    "sheets.add",
    [](std::int64_t iterations) {
        const AddFolders& f = folders();
        return timedCommand(iterations, f.folder.path("tool/data.dat"),
                            quoted(PARTSPRITE_TOOL) + " sheets add " + quoted(f.folder.path("tool")) + " " +
                                quoted(f.folder.path("sheet.png")) + " >/dev/null");
    },
    [](std::int64_t iterations) {
        const AddFolders& f = folders();
        // As the bundled file is made: entries in order, no notes, packed as a whole.
        return timedCommand(iterations, f.folder.path("dat/data.dat"),
                            "dat -n0 -s1 -c2 -bpp 24 -t BMP " + quoted(f.folder.path("dat/data.dat")) +
                                " -a " + quoted(f.folder.path("sheet.bmp")) + " >/dev/null");
    },
    15, 0.5));

} // namespace

} // namespace partsprite::bench
