// A file written beside its target and put in its place only when whole: what reaches the target,
// what is left behind when the writer gives up or the disk is full, what stands in the way, and the
// temporary names themselves (beside the file the links lead to, never one name twice).

#include "data/StagedFile.h"

#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/InTheWay.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator gives names in no set order, so they are sorted before a test
    // compares them with a fixed vector.
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes that differ from place to place, so that a lost or repeated piece shows.
std::string patterned(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The value climbs by one per byte and starts over every 251 bytes, which divides neither
        // the 1000-byte pieces nor a power of two, so a piece lost, doubled or shifted breaks the
        // run. For seed 'a', bytes 0, 251 and 502 are all 'a'.
        bytes[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    }
    return bytes;
}

// How the test hands bytes to the staged file: through write() alone, through the raw descriptor
// alone, or the first half through write() and the rest through the descriptor.
enum class Way : std::uint8_t { pieces, descriptor, piecesThenDescriptor };

TEST(StagedFile, TheTargetGetsEveryByteOnlyAtCommitAndNothingIsLeftBeside) {
    struct Case {
        const char* what;
        std::size_t size;
        Way way;
    };
    // The odd sizes (+7, +3) leave a short last piece, and the empty case checks that a file of no
    // bytes still replaces the target.
    const Case cases[] = {
        {"nothing at all", 0, Way::pieces},
        {"a few bytes", 17, Way::pieces},
        {"more than is held back at once", 300 * 1024 + 7, Way::pieces},
        {"through the descriptor", 90 * 1024, Way::descriptor},
        {"pieces, then the descriptor", 70 * 1024 + 3, Way::piecesThenDescriptor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        const std::string target = folder.write("out.txt", "the old content\n");
        const std::string bytes = patterned(c.size, 'a');
        StagedFile staged(target);
        ASSERT_TRUE(staged.ok()) << staged.error();
        // half marks where write() stops. The mixed way splits at the middle: 70*1024+3 = 71683
        // bytes gives 35841 through pieces, the last of them 841, and 35842 through the
        // descriptor. The other ways take the whole size, and the descriptor way skips the pieces.
        const std::size_t half = c.way == Way::piecesThenDescriptor ? bytes.size() / 2 : bytes.size();
        if (c.way != Way::descriptor) {
            // Uneven pieces, as a writer hands them over.
            for (std::size_t at = 0; at < half; at += 1000) {
                // min keeps the last piece inside half, so 17 bytes go as one piece of 17.
                ASSERT_TRUE(staged.write(bytes.data() + at, std::min<std::size_t>(1000, half - at)));
            }
        }
        if (c.way != Way::pieces) {
            const std::size_t from = c.way == Way::descriptor ? 0 : half;
            // The test expects the pieces followed by this raw write, so whatever write() still
            // holds must be in the file before the descriptor is written to.
            const int descriptor = staged.descriptor();
            ASSERT_GE(descriptor, 0);
            ASSERT_EQ(::write(descriptor, bytes.data() + from, bytes.size() - from),
                      static_cast<ssize_t>(bytes.size() - from));
        }
        // The target keeps its old content after the writes and again after finish(); the new
        // bytes reach it only at commit().
        EXPECT_EQ(folder.read("out.txt"), "the old content\n");
        ASSERT_TRUE(staged.finish()) << staged.error();
        EXPECT_EQ(folder.read("out.txt"), "the old content\n");
        ASSERT_TRUE(staged.commit()) << staged.error();
        EXPECT_EQ(folder.read("out.txt"), bytes);
        // Only out.txt is left: at commit the temporary became the target instead of staying
        // beside it.
        EXPECT_EQ(namesIn(folder.root()), std::vector<std::string>{"out.txt"});
    }
}

TEST(StagedFile, AFileNotCommittedLeavesTheTargetAndNoTemporaryFile) {
    struct Case {
        const char* what;
        bool finish;
        bool failed;
    };
    const Case cases[] = {
        {"dropped while open", false, false},
        {"dropped once finished", true, false},
        {"failed by its writer", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        const std::string target = folder.write("out.txt", "the old content\n");
        {
            StagedFile staged(target);
            ASSERT_TRUE(staged.write(patterned(100 * 1024, 'n')));
            ASSERT_TRUE(fs::exists(staged.temporaryPath()));
            if (c.finish) {
                ASSERT_TRUE(staged.finish());
            }
            if (c.failed) {
                // After fail(), commit() refuses, error() gives back the message passed to fail(),
                // and later writes are refused too.
                staged.fail("the library could not write it");
                EXPECT_FALSE(staged.commit());
                EXPECT_EQ(staged.error(), "the library could not write it");
                EXPECT_FALSE(staged.write("more"));
            }
        }
        EXPECT_EQ(folder.read("out.txt"), "the old content\n");
        EXPECT_EQ(namesIn(folder.root()), std::vector<std::string>{"out.txt"});
    }
}

TEST(StagedFile, WhatStandsInTheWayIsRefusedWithItsCauseAndLeftAsItWas) {
    struct Case {
        const char* what;
        const char* cause;
        std::optional<test::InTheWayKind> kind; // none for a target in a folder that is not there
    };
    std::vector<Case> cases;
    for (const test::InTheWay& row : test::inTheWay()) {
        cases.push_back({row.what, row.cause, row.kind});
    }
    cases.push_back({"a missing folder", "no such file or directory", std::nullopt});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        std::string target = folder.path("out.txt");
        if (!c.kind) {
            target = folder.path("no-such-folder/out.txt");
        } else if (!test::makeInTheWay(*c.kind, target)) {
            continue;
        }
        // HasFailure() covers the whole test so far, so a failure in the setup or in an earlier
        // case stops the test here.
        ASSERT_FALSE(HasFailure());
        // A device link leaves two entries, the link and the character device named device.
        const bool device = c.kind == test::InTheWayKind::deviceLink;
        // symlink_status looks at a link itself, so the later check sees whether the link was
        // replaced, not what it leads to.
        const fs::file_type before = fs::symlink_status(target).type();
        StagedFile staged(target);
        EXPECT_FALSE(staged.ok());
        EXPECT_EQ(staged.error(), c.cause);
        EXPECT_EQ(staged.descriptor(), -1);
        EXPECT_FALSE(staged.write("x"));
        EXPECT_FALSE(staged.commit());
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        // Expected entries: none when the target's folder is missing, two for a device link, one
        // otherwise. No temporary is added in any case.
        const std::size_t entries = !c.kind ? 0 : device ? 2 : 1;
        EXPECT_EQ(namesIn(folder.root()).size(), entries);
        if (device) {
            EXPECT_TRUE(fs::is_character_file(folder.path("device")));
        }
    }
}

TEST(StagedFile, AFullDiskFailsWithItsCauseAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::size_t size;
        bool leaveRoom;
    };
    const Case cases[] = {
        // Held back until the finish, where the failure must still be seen.
        {"a small file, full disk", 8 * 1024, false},
        {"a large file, full disk", 200 * 1024, false},
        {"a file that fits", 8 * 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        const fs::path place = folder.root() / "place";
        fs::create_directory(place);
        const std::string bytes = patterned(c.size, 'f');
        // The disk is filled inside a child. It reports one string of fields split by '|': how the
        // disk was filled, whether the write and the commit went through, the error, the first 20
        // bytes of out.png and the names in place.
        const std::string report = test::reportFromChild([&]() {
            const std::string how = test::makeDiskFull(
                place, [&]() { std::ofstream(place / "out.png", std::ios::binary) << "old picture"; },
                c.leaveRoom);
            StagedFile staged((place / "out.png").string());
            const bool wrote = staged.write(bytes);
            const bool committed = staged.commit();
            std::string names;
            for (const std::string& name : namesIn(place)) {
                names += name + " ";
            }
            return how + "|" + (wrote ? "wrote" : "refused") + "|" + (committed ? "committed" : "failed") +
                   "|" + staged.error() + "|" + test::readFile(place / "out.png").substr(0, 20) + "|" + names;
        });
        SCOPED_TRACE(report);
        const std::string how = report.substr(0, report.find('|'));
        const std::string rest = report.substr(report.find('|') + 1);
        // A disk filled in memory keeps a file named filler beside out.png when no room was left.
        const std::string filler = test::isMemoryDisk(how) && !c.leaveRoom ? "filler " : "";
        if (c.leaveRoom) {
            EXPECT_EQ(rest, "wrote|committed||" + bytes.substr(0, 20) + "|" + filler + "out.png ");
        } else {
            // The cause follows from how the disk was made full: a memory disk runs out of space,
            // and the other way reaches a limit on file size.
            const std::string cause = test::isMemoryDisk(how) ? "no space left on the device"
                                                              : "the file would be larger than allowed";
            // The small file is held back, so the failure shows at the commit; the large one at once.
            const std::string wrote = c.size > 64 * 1024 ? "refused" : "wrote";
            EXPECT_EQ(rest, wrote + "|failed|" + cause + "|old picture|" + filler + "out.png ");
        }
    }
}

TEST(StagedFile, TemporaryNamesLieBesideTheFileTheLinksLeadToAndNeverRepeat) {
    FixtureFolder folder;
    fs::create_directories(folder.root() / "game");
    fs::create_directories(folder.root() / "repository");
    folder.write("repository/sprits.txt", "old\n");
    // A relative link from game to the file in repository; the staged file must follow it.
    fs::create_symlink("../repository/sprits.txt", folder.root() / "game" / "sprits.txt");
    const std::string through = folder.path("game/sprits.txt");

    std::set<std::string> names;
    std::vector<StagedFile> open;
    for (int i = 0; i < 50; ++i) {
        // All 50 stay open at once, so each temporary still exists while the next is named.
        open.emplace_back(through);
        ASSERT_TRUE(open.back().ok()) << open.back().error();
        const fs::path temporary = open.back().temporaryPath();
        // canonical resolves the links on both sides, so this ties the temporary to the real
        // file's folder. Renamed there, it replaces that file and leaves the link alone.
        EXPECT_EQ(fs::canonical(temporary.parent_path()), fs::canonical(folder.root() / "repository"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(temporary)));
        names.insert(temporary.filename().string());
    }
    EXPECT_EQ(names.size(), 50u);
    // Two processes alike in every byte of memory still pick names of their own.
    const auto nameInChild = [&]() { return StagedFile(through).temporaryPath().filename().string(); };
    const std::string first = test::reportFromChild(nameInChild);
    const std::string second = test::reportFromChild(nameInChild);
    EXPECT_NE(first, second);
    EXPECT_EQ(names.count(first) + names.count(second), 0u);

    // Each of several writers of one target has a file of its own; the last commit wins whole.
    for (std::size_t i = 0; i < open.size(); ++i) {
        // Each writer's content differs in length (10000 + i) and seed, so the target shows which
        // commit came last.
        ASSERT_TRUE(open[i].write(patterned(10000 + i, static_cast<char>('a' + i % 26))));
    }
    for (StagedFile& staged : open) {
        ASSERT_TRUE(staged.commit()) << staged.error();
    }
    // The last commit is i = 49: 10049 bytes from seed 'a' + 49 % 26, which is 'x'.
    EXPECT_EQ(folder.read("repository/sprits.txt"), patterned(10000 + 49, static_cast<char>('a' + 49 % 26)));
    EXPECT_TRUE(fs::is_symlink(folder.root() / "game" / "sprits.txt"));
    EXPECT_EQ(namesIn(folder.root() / "repository"), std::vector<std::string>{"sprits.txt"});
}

TEST(StagedFile, TheNewFileKeepsTheOldOnesPermissionBits) {
    // umask can only be read by setting it, so it is set and at once set back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct Case {
        const char* what;
        bool existing;
        mode_t mode;
    };
    const Case cases[] = {
        {"owner only", true, 0600},
        {"group writable, others nothing", true, 0660},
        {"executable", true, 0755},
        {"a new file takes the user's defaults", false, 0666 & ~mask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        const std::string target = folder.path("out.txt");
        if (c.existing) {
            folder.write("out.txt", "old\n");
            ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        }
        StagedFile staged(target);
        ASSERT_TRUE(staged.write("new\n"));
        ASSERT_TRUE(staged.commit()) << staged.error();
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
        EXPECT_EQ(after.st_mode & 07777, c.mode);
    }
}

TEST(StagedFile, AMovedFileIsCommittedOnceByItsNewOwner) {
    FixtureFolder folder;
    const std::string target = folder.write("out.txt", "old\n");
    std::vector<StagedFile> files;
    {
        StagedFile staged(target);
        ASSERT_TRUE(staged.write("new\n"));
        files.push_back(std::move(staged));
        // The moved-from file neither writes nor removes anything.
        EXPECT_FALSE(staged.commit());
    }
    // The moved-from file was destroyed at the brace, and the temporary is still there for the new
    // owner.
    EXPECT_TRUE(fs::exists(files.front().temporaryPath()));
    ASSERT_TRUE(files.front().commit()) << files.front().error();
    EXPECT_EQ(folder.read("out.txt"), "new\n");
    EXPECT_EQ(namesIn(folder.root()), std::vector<std::string>{"out.txt"});
}

} // namespace
} // namespace partsprite
