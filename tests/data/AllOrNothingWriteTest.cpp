// Several files written as one: a rename that fails half-way puts back what was replaced before it,
// and the names written under are fresh each time, so nothing planted at one is written through.
#include "data/AllOrNothingWrite.h"

#include "data/StagedFile.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;

// The replacements that the write makes, the one numbered `failAt` (from 1) failing with EIO.
int failAt = 0;
// The source name of every call to countingRename, in call order. Each test clears it just before
// the commit it watches.
std::vector<std::string> renamed;

// Used as the commit's rename. It records the source and fails with EIO on the call whose count
// equals failAt; every other call returns 0, so a failAt of 0 fails none.
int countingRename(const char* from, const char*) {
    renamed.emplace_back(from);
    if (static_cast<int>(renamed.size()) == failAt) {
        errno = EIO;
        return -1;
    }
    return 0;
}

// The names directly inside a folder. Comparing the listing before and after a commit shows any
// staged or kept file left behind.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The inode of a path, or 0 when stat fails. A matching inode shows that the same file was put
// back or moved into place, not a copy with the same text.
ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(AllOrNothingWrite, ARenameThatFailsPutsBackTheFilesReplacedBeforeIt) {
    struct Case {
        const char* what;
        int failAt;
        // Whether the first file is there before the write.
        bool firstExists;
        // Whether the first file comes staged by the caller rather than as its text.
        bool firstStaged = false;
    };
    // Each case fails one rename and expects all three targets to hold their old text. When the
    // first rename fails, nothing has been replaced yet. For an a.txt that was new, putting it
    // back means it no longer exists.
    const Case cases[] = {
        {"the second rename fails", 2, true},
        {"the second rename fails after a file that was new", 2, false},
        {"the third of three fails", 3, true},
        {"the first rename fails", 1, true},
        {"the second rename fails after a file staged by its caller", 2, true, true},
        {"the first rename fails, of a file staged by its caller", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so leftovers from one case cannot hide or cause those of
        // another.
        FixtureFolder folder;
        if (c.firstExists) {
            folder.write("a.txt", "old a");
        }
        folder.write("b.txt", "old b");
        folder.write("c.txt", "old c");
        // Taken before any file is staged, so the final comparison also requires every temporary
        // name, including the caller's own staged file, to be gone.
        const std::set<std::string> before = namesIn(folder.root());
        // This is 0 when a.txt does not exist, and it is only compared when it does.
        const ino_t firstInode = inodeOf(folder.path("a.txt"));
        const std::vector<AllOrNothingWrite::File> files = {{folder.path("a.txt"), "new a"},
                                                            {folder.path("b.txt"), "new b"},
                                                            {folder.path("c.txt"), "new c"}};
        AllOrNothingWrite change;
        for (const AllOrNothingWrite::File& file : files) {
            // When firstStaged is set, a.txt is staged and finished here and moved into the
            // change. The other files are given as name and text, for the change to stage itself.
            if (c.firstStaged && &file == &files.front()) {
                StagedFile staged(file.name);
                ASSERT_TRUE(staged.write(file.text) && staged.finish()) << staged.error();
                change.add(file.name, std::move(staged));
            } else {
                change.add(file);
            }
        }
        // Set after the adds and just before the commit, so only the commit's calls are counted
        // and numbered.
        failAt = c.failAt;
        renamed.clear();
        const std::string failed = change.commit(countingRename);
        // failAt counts from 1, so a failAt of 2 names b.txt.
        const std::string failedName = files[static_cast<std::size_t>(c.failAt - 1)].name;
        // The message ends in the system's text for EIO.
        EXPECT_EQ(failed, "cannot replace " + failedName + ": Input/output error");
        EXPECT_EQ(static_cast<int>(renamed.size()), c.failAt) << "no rename after the one that failed";
        EXPECT_EQ(folder.read("a.txt"), c.firstExists ? "old a" : "");
        EXPECT_EQ(std::filesystem::exists(folder.path("a.txt")), c.firstExists);
        EXPECT_EQ(folder.read("b.txt"), "old b");
        EXPECT_EQ(folder.read("c.txt"), "old c");
        if (c.firstExists) {
            EXPECT_EQ(inodeOf(folder.path("a.txt")), firstInode) << "the old file itself is back";
        }
        EXPECT_EQ(namesIn(folder.root()), before) << "nothing staged or kept is left";
    }
}

// A successful write replaces a.txt, creates b.txt, keeps a.txt's permission bits on the new file
// and leaves exactly those two names in the folder.
TEST(AllOrNothingWrite, EveryFileIsWrittenAndNothingElseIsLeft) {
    FixtureFolder folder;
    folder.write("a.txt", "old a");
    // Set so that the check below can tell whether the replacement carries a.txt's mode.
    std::filesystem::permissions(folder.path("a.txt"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write |
                                                           std::filesystem::perms::group_read);
    failAt = 0;
    renamed.clear();
    // The one-call form takes name and text pairs; an empty result means every file was written.
    EXPECT_EQ(AllOrNothingWrite::write({{folder.path("a.txt"), "new a"}, {folder.path("b.txt"), "new b"}},
                                       countingRename),
              "");
    EXPECT_EQ(folder.read("a.txt"), "new a");
    EXPECT_EQ(folder.read("b.txt"), "new b");
    EXPECT_EQ(std::filesystem::status(folder.path("a.txt")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(namesIn(folder.root()), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST(AllOrNothingWrite, AFileStagedByItsCallerIsPutInPlaceAsItIsOrRefusedBeforeAnyRename) {
    struct Case {
        const char* what;
        // Done to the staged file of a.txt, or to the folder, after staging and before the commit.
        void (*meanwhile)(StagedFile& staged, const FixtureFolder& folder);
        // Empty for a commit that succeeds; NAME stands for a.txt's full name.
        std::string failure;
    };
    // Two cases commit a caller's staged file, finished or not. Two must be refused before any
    // rename: the staged writer reported a failure, or the target turned into a folder.
    const Case cases[] = {
        {"finished by its caller",
         [](StagedFile& staged, const FixtureFolder&) { ASSERT_TRUE(staged.finish()); }, ""},
        {"left for the commit to finish", [](StagedFile&, const FixtureFolder&) {}, ""},
        {"whose writer failed",
         [](StagedFile& staged, const FixtureFolder&) { staged.fail("the library could not write it"); },
         "cannot write NAME: the library could not write it"},
        {"whose target became a folder since",
         [](StagedFile&, const FixtureFolder& folder) {
             // The target becomes an empty folder after staging, so the check that refuses it
             // happens at commit time.
             std::filesystem::remove(folder.path("a.txt"));
             std::filesystem::create_directory(folder.path("a.txt"));
         },
         "cannot replace NAME: it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        folder.write("a.txt", "old a");
        folder.write("b.txt", "old b");
        StagedFile staged(folder.path("a.txt"));
        ASSERT_TRUE(staged.write("new a")) << staged.error();
        // Kept before the staged file is moved into the change, since its path is needed
        // afterwards to check that it was removed.
        const std::filesystem::path temporary = staged.temporaryPath();
        // Taken before the case's action, so a success can show that the staged file itself became
        // a.txt.
        const ino_t stagedInode = inodeOf(temporary);
        c.meanwhile(staged, folder);
        // Whether a.txt is now a folder decides which check of a.txt applies after a refusal.
        const bool aFolder = std::filesystem::is_directory(folder.path("a.txt"));
        // Taken after staging, so it includes the temporary name; on a refusal that name is erased
        // from the expected listing.
        const std::set<std::string> before = namesIn(folder.root());
        AllOrNothingWrite change;
        change.add(folder.path("a.txt"), std::move(staged));
        change.add(AllOrNothingWrite::File{folder.path("b.txt"), "new b"});
        failAt = 0;
        renamed.clear();
        const std::string failed = change.commit(countingRename);
        std::string expected = c.failure;
        // The message names the target by its full path, so the NAME placeholder is replaced by
        // it.
        if (const std::size_t at = expected.find("NAME"); at != std::string::npos) {
            expected.replace(at, 4, folder.path("a.txt"));
        }
        EXPECT_EQ(failed, expected);
        if (expected.empty()) {
            EXPECT_EQ(folder.read("a.txt"), "new a");
            EXPECT_EQ(inodeOf(folder.path("a.txt")), stagedInode) << "the staged file itself, not a copy";
            EXPECT_EQ(folder.read("b.txt"), "new b");
            EXPECT_EQ(namesIn(folder.root()), (std::set<std::string>{"a.txt", "b.txt"}));
        } else {
            // No recorded rename shows the refusal came first, so neither a.txt nor b.txt can have
            // been touched.
            EXPECT_TRUE(renamed.empty()) << "refused before the first rename";
            if (aFolder) {
                EXPECT_TRUE(std::filesystem::is_empty(folder.path("a.txt")))
                    << "the folder is left as it was";
            } else {
                EXPECT_EQ(folder.read("a.txt"), "old a");
            }
            EXPECT_EQ(folder.read("b.txt"), "old b");
            EXPECT_FALSE(std::filesystem::exists(temporary)) << "the staged file is removed";
            std::set<std::string> left = before;
            left.erase(temporary.filename().string());
            EXPECT_EQ(namesIn(folder.root()), left) << "nothing staged is left";
        }
    }
}

// The first write's temporary names are recorded. Links to outside files are then planted at each
// of them. The second write must use other names and leave the linked files' text unchanged.
TEST(AllOrNothingWrite, TheNamesWrittenUnderAreFreshAndWhatIsPlantedAtThemIsNotWrittenThrough) {
    FixtureFolder folder;
    const std::filesystem::path elsewhere = folder.root() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::vector<AllOrNothingWrite::File> files = {{folder.path("a.txt"), "new a"},
                                                        {folder.path("b.txt"), "new b"}};
    failAt = 0;
    renamed.clear();
    ASSERT_EQ(AllOrNothingWrite::write(files, countingRename), "");
    // A copy, because renamed is cleared before the second write.
    const std::vector<std::string> first = renamed;
    ASSERT_EQ(first.size(), 2u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i]);
        EXPECT_EQ(std::filesystem::path(first[i]).parent_path(), folder.root()) << "beside its target";
        // Someone plants a link at every name seen, hoping that the next save uses it again.
        const std::filesystem::path victim = elsewhere / std::to_string(i);
        std::ofstream(victim) << "precious";
        std::filesystem::create_symlink(victim, first[i]);
    }
    renamed.clear();
    ASSERT_EQ(AllOrNothingWrite::write(files, countingRename), "");
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i]);
        EXPECT_EQ(test::readFile(elsewhere / std::to_string(i)), "precious");
        // The planted link is still there, so the second write neither wrote through it nor
        // removed it.
        EXPECT_TRUE(std::filesystem::is_symlink(first[i]));
        // None of the second write's sources repeats a name used by the first.
        EXPECT_TRUE(std::find(renamed.begin(), renamed.end(), first[i]) == renamed.end());
    }
    EXPECT_EQ(folder.read("a.txt"), "new a");
}

} // namespace
} // namespace partsprite
