// The peak memory of the tool's commands over generated folders, each command in a process of its
// own, against the multiple of its input that it is held to: the check and render --sprite 1 four
// times the three files, the export twice its atlas's pixels, and in four variants twice its peak in
// one, a variant's pictures made once rather than kept for every frame (the targets of scripts/bench). Memory
// does not move with the machine's load as time does, so these hold on any machine: a check that
// keeps something for every read of the files, or holds a list twice, fails here.
#include "support/AddressSanitized.h"
#include "support/FixtureFolder.h"
#include "support/ProcessPeak.h"
#include "support/RecordFiles.h"
#include "tool/AtlasCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;

const fs::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Large enough that what the tool holds of the files outweighs what it holds whatever the files
// (the library, the sample datafile, the code: about 12 MB), small enough to run in seconds: the
// catalogue and the sprite list about 19 and 6 MB.
constexpr int folderParts = 600000;
constexpr int folderSprites = 60000;
// An atlas of about 20 MB.
constexpr int atlasSprites = 5000;

std::uintmax_t filesBytes(const fs::path& folder) {
    return fs::file_size(folder / "charparts.txt") + fs::file_size(folder / "sprits.txt") +
           fs::file_size(folder / "data.dat");
}

// Width times height times 4 of the PNG at `path`, the pixels the export packs.
std::uintmax_t atlasPixelBytes(const fs::path& path) {
    const test::RgbaImage atlas = test::readPng(path);
    return static_cast<std::uintmax_t>(atlas.width) * static_cast<std::uintmax_t>(atlas.height) * 4;
}

std::vector<std::string> variantExport(const fs::path& folder, const std::string& variants) {
    return {"export",     folder.string(), "--scale", "1",
            "--variants", variants,        "--out",   (folder / "variants.png").string()};
}

struct Case {
    const char* name;
    // The tool's arguments for the folder.
    std::function<std::vector<std::string>(const fs::path&)> arguments;
    // The bytes the peak is weighed against, once the command has run, and its multiple.
    std::function<std::uintmax_t(const fs::path&)> against;
    double target;
    bool generatedLists;
};

TEST(PeakMemory, CheckRenderAndExportStayWithinTheirMultipleOfWhatTheyRead) {
#ifdef PARTSPRITE_TEST_SANITIZED
    GTEST_SKIP() << "the address sanitizer's shadow memory and its quarantine of freed blocks count into the "
                    "peak, so it says nothing of the tool's own";
#endif
    const Case cases[] = {
        {"check of 600 000 parts and 60 000 sprites",
         [](const fs::path& folder) {
             return std::vector<std::string>{"check", folder.string()};
         },
         filesBytes, 4.0, true},
        {"render --sprite 1 of the same folder",
         [](const fs::path& folder) {
             return std::vector<std::string>{"render", folder.string(), "--sprite",
                                             "1",      "--out",         (folder / "sprite1.png").string()};
         },
         filesBytes, 4.0, true},
        {"export of 5 000 sprites of ten parts at scale 1",
         [](const fs::path& folder) {
             return std::vector<std::string>{"export", folder.string(), "--scale",
                                             "1",      "--out",         (folder / "atlas.png").string()};
         },
         [](const fs::path& folder) { return atlasPixelBytes(folder / "atlas.png"); }, 2.0, false},
        {"export of the same sprites in four variants",
         [](const fs::path& folder) { return variantExport(folder, "all"); },
         [](const fs::path& folder) {
             const std::optional<test::ProcessPeak> one =
                 test::processPeak(PARTSPRITE_PEAK_OF, PARTSPRITE_TOOL, variantExport(folder, "green"));
             return one && one->status == 0 ? static_cast<std::uintmax_t>(one->peakKiB) * 1024 : 0;
         },
         2.0, false},
    };
    test::FixtureFolder generated;
    generated.write("charparts.txt", test::catalogueText(folderParts));
    generated.write("sprits.txt", test::spriteListText(folderSprites, 10));
    fs::copy_file(sampleData / "data.dat", generated.root() / "data.dat");
    test::FixtureFolder atlas;
    fs::copy_file(sampleData / "charparts.txt", atlas.root() / "charparts.txt");
    fs::copy_file(sampleData / "data.dat", atlas.root() / "data.dat");
    atlas.write("sprits.txt", test::jitteredSpriteListText(atlasSprites));
    // A recolour of every part, a mirror, a skin and a recolour of one part.
    atlas.write("variants.txt", "4,\n"
                                "green\n0,0,\n3,\n#ec5846 #46b45a\n#b8363a #2e8a44\n#ff9270 #8ee08a\n0,\n"
                                "left\n1,0,\n0,\n0,\n"
                                "stride\n0,1,1,5,\n0,\n0,\n"
                                "dark\n0,0,\n2,\n#7a482a #30201a\n#583220 #181010\n1,3,\n");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path& folder = c.generatedLists ? generated.root() : atlas.root();
        const std::optional<test::ProcessPeak> peak =
            test::processPeak(PARTSPRITE_PEAK_OF, PARTSPRITE_TOOL, c.arguments(folder));
        ASSERT_TRUE(peak) << "the tool could not be run";
        ASSERT_EQ(peak->status, 0);
        // Below what the process that started it held, the peak is that process's, not the tool's.
        ASSERT_GT(peak->peakKiB, peak->residentAtFork);
        const std::uintmax_t against = c.against(folder);
        ASSERT_GT(against, 0u);
        const double bytes = static_cast<double>(peak->peakKiB) * 1024.0;
        EXPECT_LE(bytes, c.target * static_cast<double>(against))
            << "peak " << bytes / 1e6 << " MB, " << bytes / static_cast<double>(against) << " times the "
            << static_cast<double>(against) / 1e6 << " MB it is weighed against";
    }
}

} // namespace
} // namespace partsprite
