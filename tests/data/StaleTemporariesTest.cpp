// What a run left behind when it could not clean up: its own staged files and kept links are
// removed by a later run once no one holds them and they are old, and nothing else ever is.

#include "data/StaleTemporaries.h"

#include "data/StagedFile.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;

// Makes `name` look last written two minutes ago, as a file left by a run that ended then.
void age(const fs::path& name) {
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
}

TEST(StaleTemporaries, OnlyOurOwnOldUnclaimedFilesAreSwept) {
    enum class Made { file, link, folder };
    struct Case {
        const char* what;
        std::string name;
        Made made = Made::file;
        bool old = true;
        bool claimed = false;
        bool removed = false;
    };
    const std::string staged = *StaleTemporaries::freshName("data.dat", StaleTemporaries::Kind::staged);
    const std::string kept = *StaleTemporaries::freshName("charparts.txt", StaleTemporaries::Kind::kept);
    const Case cases[] = {
        {"a staged file of a run that is gone", staged, Made::file, true, false, true},
        {"an old link kept by a run that is gone", kept, Made::file, true, false, true},
        {"a staged file of a live run", staged, Made::file, true, true, false},
        {"a staged file just made, not yet claimed", staged, Made::file, false, false, false},
        {"a link of our form", staged, Made::link},
        {"a folder of our form", staged, Made::folder},
        {"the user's file without the dot", "data.dat.0123456789abcdef.part"},
        {"digits in capitals", ".data.dat.0123456789ABCDEF.part"},
        {"too few digits", ".data.dat.0123456789abcde.part"},
        {"no target name", "..0123456789abcdef.part"},
        {"another ending", ".data.dat.0123456789abcdef.bak"},
        {"the user's own hidden file", ".data.dat.part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        const fs::path path = folder.root() / c.name;
        const std::string userFile = folder.write("data.dat", "the user's datafile\n");
        if (c.made == Made::file) {
            folder.write(c.name, "half a file");
        } else if (c.made == Made::link) {
            fs::create_symlink(userFile, path);
        } else {
            fs::create_directory(path);
        }
        std::optional<int> claim;
        if (c.claimed) {
            claim = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_TRUE(StaleTemporaries::claim(*claim));
        }
        if (c.old) {
            // Through a link, its target: the link itself must not be taken for a file of ours.
            age(path);
        }
        EXPECT_EQ(StaleTemporaries::sweepAgain(folder.root()), c.removed ? 1 : 0);
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.removed);
        EXPECT_EQ(folder.read("data.dat"), "the user's datafile\n");
        if (claim) {
            ::close(*claim);
        }
    }
}

TEST(StaleTemporaries, AStagedFileWaitingForItsRenameIsNeverSwept) {
    FixtureFolder folder;
    const std::string target = folder.write("data.dat", "old\n");
    StagedFile staged(target);
    ASSERT_TRUE(staged.write("new\n"));
    // Finished: its writing descriptor is closed, yet the file is still in use until the commit.
    ASSERT_TRUE(staged.finish());
    age(staged.temporaryPath());
    EXPECT_EQ(StaleTemporaries::sweepAgain(folder.root()), 0);
    ASSERT_TRUE(staged.commit()) << staged.error();
    EXPECT_EQ(folder.read("data.dat"), "new\n");
}

TEST(StaleTemporaries, AFolderIsSweptByTheFirstFileStagedInIt) {
    FixtureFolder folder;
    const std::string left = *StaleTemporaries::freshName("atlas.png", StaleTemporaries::Kind::staged);
    folder.write(left, "left by a crash");
    age(folder.root() / left);
    StagedFile staged(folder.path("atlas.png"));
    EXPECT_FALSE(fs::exists(folder.root() / left));
    ASSERT_TRUE(staged.write("picture"));
    EXPECT_TRUE(staged.commit()) << staged.error();
}

} // namespace
} // namespace partsprite
