/*
 * Checks that RecordWriter gathers numbers, separators, texts and line ends, writes them to the
 * target only when commit is called, and then replaces the old file whole. A commit that fails
 * must return false and leave the target as it was, whether the target's folder is missing, the
 * target is a folder or it is a pipe. SpritePartList::save and SpriteList::save are checked to
 * report the same kind of failure. entriesIn counts what is in the fixture folder, to show that no
 * temporary file is left behind.
 */
#include "data/RecordWriter.h"

#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace partsprite {
namespace {

using test::FixtureFolder;

// Counts every entry directly in the fixture folder's root, files and folders alike, without
// descending into subfolders.
std::size_t entriesIn(const FixtureFolder& folder) {
    const std::filesystem::directory_iterator entries(folder.path(""));
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST(RecordWriter, WritesPlainNumbersSeparatorsTextsAndLineEndsAndReplacesTheOldFile) {
    FixtureFolder folder;
    // The old content is longer than the new one, so an overwrite in place would leave old bytes
    // trailing after the new ones.
    const std::string target = folder.write("out.txt", "an older and much longer content\n");
    RecordWriter file(target.c_str());
    file.writeUnsigned16(0);
    file.writeSeparator();
    file.writeUnsigned16(65535);
    file.writeSeparator();
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so
    // -2147483648 would not have type int.
    file.writeSigned32(-2147483647 - 1);
    file.writeSeparator();
    file.writeSigned32(2147483647);
    file.writeSeparator();
    file.writeUnsigned32(4294967295u);
    file.writeSeparator();
    file.writeLineEnd();
    file.writeText("left,arm");
    file.writeLineEnd();
    // Nothing reaches the target before the commit.
    EXPECT_EQ(folder.read("out.txt"), "an older and much longer content\n");

    // The expected output shows that each line end is a bare "\n" and that the text's comma is
    // written as it stands.
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(folder.read("out.txt"), "0,65535,-2147483648,2147483647,4294967295,\nleft,arm\n");
    // Only out.txt remains, so the commit left no temporary file next to it.
    EXPECT_EQ(entriesIn(folder), 1u);
}

TEST(RecordWriter, AFailedCommitLeavesTheTargetAsItWasAndNoTemporaryFile) {
    {
        SCOPED_TRACE("folder that does not exist");
        FixtureFolder folder;
        RecordWriter file(folder.path("no-such-folder/out.txt").c_str());
        file.writeText("x");
        EXPECT_FALSE(file.commit());
        // The failed commit does not create the missing folder.
        EXPECT_FALSE(std::filesystem::exists(folder.path("no-such-folder")));
    }
    {
        SCOPED_TRACE("target is a folder");
        FixtureFolder folder;
        std::filesystem::create_directory(folder.path("out.txt"));
        RecordWriter file(folder.path("out.txt").c_str());
        file.writeText("x");
        EXPECT_FALSE(file.commit());
        EXPECT_TRUE(std::filesystem::is_directory(folder.path("out.txt")));
        EXPECT_EQ(entriesIn(folder), 1u);
    }
    {
        SCOPED_TRACE("target is a pipe");
        FixtureFolder folder;
        // A named pipe as the target; the commit must refuse it and give the exact reason, leaving
        // the pipe where it was.
        ASSERT_EQ(::mkfifo(folder.path("out.txt").c_str(), 0644), 0);
        RecordWriter file(folder.path("out.txt").c_str());
        file.writeText("new\n");
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.getError(), "it is a pipe, not a file");
        EXPECT_TRUE(std::filesystem::is_fifo(folder.path("out.txt")));
        EXPECT_EQ(entriesIn(folder), 1u);
    }
}

TEST(RecordWriter, BothListsReportAFailedSaveAndKeepWhatWasThere) {
    FixtureFolder folder;
    std::filesystem::create_directory(folder.path("old.txt"));
    folder.write("old.txt/inside", "1,\nkept\n1,3,0,0,32,32,\n");
    // Both lists start empty; the test only checks that a save onto a folder fails and that the
    // folder's file keeps its bytes.
    const SpritePartList catalogue;
    const SpriteList list;
    EXPECT_FALSE(catalogue.save(folder.path("old.txt").c_str()));
    EXPECT_FALSE(list.save(folder.path("old.txt").c_str()));
    EXPECT_EQ(folder.read("old.txt/inside"), "1,\nkept\n1,3,0,0,32,32,\n");
    EXPECT_EQ(entriesIn(folder), 1u);
    EXPECT_TRUE(catalogue.save(folder.path("new.txt").c_str()));
    // An empty catalogue saves as just its count, zero, followed by a separator and a line end.
    EXPECT_EQ(folder.read("new.txt"), "0,\n");
}

} // namespace
} // namespace partsprite
