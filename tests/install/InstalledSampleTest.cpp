/*
 * Checks that firstSampleFolder picks, from two candidate folders tried in order, the first one
 * the table expects to hold the sample. Each case lays out both folders from a Holds value in its
 * own fresh FixtureFolder, so no case sees another's files, and then compares the chosen path with
 * the candidate at the expected index. The cases expect data.dat to decide the choice: missing, a
 * folder or a link to nothing rules a folder out, while a link to a real file counts.
 */
#include "app/InstalledSample.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;

// What one candidate folder holds.
enum class Holds {
    nothing,       ///< the folder does not exist
    emptyFolder,   ///< it exists, empty
    textFilesOnly, ///< charparts.txt and sprits.txt, no data.dat
    dataFile,      ///< the three files
    dataFolder,    ///< a folder named data.dat
    dataLink,      ///< data.dat is a link to a file elsewhere
    danglingLink,  ///< data.dat is a link to nothing
};

struct SearchCase {
    const char* name;
    Holds first;
    Holds second;
    // An empty value means neither candidate may be chosen.
    std::optional<std::size_t> found; ///< which candidate is chosen
};

const SearchCase searchCases[] = {
    {"the first holds the sample", Holds::dataFile, Holds::dataFile, 0},
    {"only the second holds it", Holds::nothing, Holds::dataFile, 1},
    {"the first lacks data.dat", Holds::textFilesOnly, Holds::dataFile, 1},
    {"data.dat in the first is a folder", Holds::dataFolder, Holds::dataFile, 1},
    {"data.dat in the first is a link to a file", Holds::dataLink, Holds::dataFile, 0},
    {"data.dat in the first leads nowhere", Holds::danglingLink, Holds::dataFile, 1},
    {"neither folder exists", Holds::nothing, Holds::nothing, std::nullopt},
    {"both lack data.dat", Holds::emptyFolder, Holds::textFilesOnly, std::nullopt},
};

// For nothing the folder is never created, which is what separates it from emptyFolder.
void lay(const FixtureFolder& fixture, const std::filesystem::path& folder, Holds holds) {
    if (holds == Holds::nothing) {
        return;
    }
    std::filesystem::create_directories(folder);
    // Every file gets the same small text, so the cases differ only in which names exist and what
    // kind of entry they are.
    const auto write = [](const std::filesystem::path& file) { std::ofstream(file) << "1,\n"; };
    switch (holds) {
    case Holds::textFilesOnly:
        write(folder / "charparts.txt");
        write(folder / "sprits.txt");
        break;
    case Holds::dataFile:
        write(folder / "charparts.txt");
        write(folder / "sprits.txt");
        write(folder / "data.dat");
        break;
    case Holds::dataFolder:
        std::filesystem::create_directory(folder / "data.dat");
        break;
    case Holds::dataLink:
        // The link's target sits in the fixture root, outside both candidates, so only the link
        // leads to it.
        write(fixture.root() / "elsewhere.dat");
        std::filesystem::create_symlink(fixture.root() / "elsewhere.dat", folder / "data.dat");
        break;
    case Holds::danglingLink:
        // missing.dat is never written, so this link leads nowhere.
        std::filesystem::create_symlink(fixture.root() / "missing.dat", folder / "data.dat");
        break;
    // emptyFolder lands here: its folder was created above, with nothing in it.
    default:
        break;
    }
}

TEST(InstalledSampleTest, TheFirstCandidateHoldingADataFileIsChosen) {
    for (const SearchCase& c : searchCases) {
        SCOPED_TRACE(c.name);
        const FixtureFolder fixture;
        const std::vector<std::filesystem::path> candidates{fixture.root() / "beside",
                                                            fixture.root() / "configured"};
        lay(fixture, candidates[0], c.first);
        lay(fixture, candidates[1], c.second);
        const std::optional<std::filesystem::path> found = firstSampleFolder(candidates);
        if (c.found) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, candidates[*c.found]);
        } else {
            // The streamed path is only evaluated when the check fails, that is when found holds a
            // value, so dereferencing it is valid there.
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
}

} // namespace
} // namespace partsprite
