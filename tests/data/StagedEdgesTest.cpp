// What changes at a staged file's target between staging and the rename: a failed rename takes the
// staged file away at once, and a pipe put in the target's place since is refused, not replaced.
#include "data/AllOrNothingWrite.h"
#include "data/StagedFile.h"

#include "support/FixtureFolder.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The target became a folder that is not empty, which no rename may replace: the commit fails
// with the cause, and the staged file is gone as it returns, not only when it is destroyed.
TEST(StagedEdges, ARenameThatFailsRemovesTheStagedFileAtOnce) {
    FixtureFolder folder;
    folder.write("a.txt", "old a");
    StagedFile staged(folder.path("a.txt"));
    ASSERT_TRUE(staged.write("new a")) << staged.error();
    ASSERT_TRUE(staged.finish()) << staged.error();
    const fs::path temporary = staged.temporaryPath();
    ASSERT_TRUE(fs::exists(temporary));
    fs::remove(folder.path("a.txt"));
    fs::create_directory(folder.path("a.txt"));
    folder.write("a.txt/inside", "kept");
    EXPECT_FALSE(staged.commit());
    EXPECT_FALSE(staged.ok());
    EXPECT_FALSE(staged.error().empty());
    EXPECT_FALSE(fs::exists(temporary)) << "the staged file is removed when the rename fails";
    EXPECT_EQ(namesIn(folder.root()), std::set<std::string>{"a.txt"});
    EXPECT_EQ(folder.read("a.txt/inside"), "kept");
}

TEST(StagedEdges, ATargetThatBecameAPipeSinceStagingIsRefusedAndLeft) {
    FixtureFolder folder;
    folder.write("a.txt", "old a");
    folder.write("b.txt", "old b");
    StagedFile staged(folder.path("a.txt"));
    ASSERT_TRUE(staged.write("new a")) << staged.error();
    const fs::path temporary = staged.temporaryPath();
    fs::remove(folder.path("a.txt"));
    ASSERT_EQ(::mkfifo(folder.path("a.txt").c_str(), 0600), 0);
    AllOrNothingWrite change;
    change.add(folder.path("a.txt"), std::move(staged));
    change.add(AllOrNothingWrite::File{folder.path("b.txt"), "new b"});
    // In a child: a pipe taken for a file would hold the commit on its opening for ever.
    EXPECT_EQ(test::reportFromChild([&] { return change.commit(); }, std::chrono::seconds(20)),
              "cannot replace " + folder.path("a.txt") + ": it is not a regular file");
    EXPECT_TRUE(fs::is_fifo(folder.path("a.txt"))) << "the pipe is left where it was";
    EXPECT_EQ(folder.read("b.txt"), "old b");
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(namesIn(folder.root()), (std::set<std::string>{"a.txt", "b.txt"}));
}

} // namespace
} // namespace partsprite
