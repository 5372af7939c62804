// The copy a datafile is walked, tried and loaded from is the file as it was read, and stays so.
#include "app/DatafileCopy.h"

#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace partsprite {
namespace {

// Turns the bytes into text so that EXPECT_EQ compares them with a literal and prints them
// readably.
std::string asText(std::span<const unsigned char> bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(DatafileCopy, KeepsTheBytesReadWhateverBecomesOfTheFileAndTakesNoWrite) {
    test::FixtureFolder folder;
    const std::string file = folder.write("data.dat", "first contents");
    const DatafileCopy copy(file);
    ASSERT_TRUE(copy.isRead()) << copy.getError();
    // The original is rewritten with longer contents after the copy was made, yet both the copy's
    // bytes and its reader file must still hold the first contents.
    folder.write("data.dat", "second, longer contents");
    EXPECT_EQ(asText(copy.bytes()), "first contents");
    EXPECT_EQ(test::readFile(copy.readerName()), "first contents");

    // Opened for writing by its name, as any process could, it still takes no byte.
    const int writer = open(copy.readerName().c_str(), O_WRONLY);
    // The open itself may be refused. When it succeeds, both write and ftruncate must fail. In
    // either case the check below expects the reader to be unchanged.
    if (writer >= 0) {
        EXPECT_EQ(write(writer, "x", 1), -1);
        EXPECT_EQ(ftruncate(writer, 0), -1);
        close(writer);
    }
    EXPECT_EQ(test::readFile(copy.readerName()), "first contents");
}

TEST(DatafileCopy, WhatIsNotARegularFileIsNotReadAndNothingBlocks) {
    test::FixtureFolder folder;
    const std::string pipe = folder.path("pipe.dat");
    // A FIFO with no writer blocks a plain open for reading, so this case shows the copy refuses
    // it without hanging.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string file;
        const char* error;
    };
    const Case cases[] = {
        {"no file", folder.path("missing.dat"), "no such file"},
        {"a folder", folder.root().string(), "it is a folder, not a file"},
        {"a pipe with no writer", pipe, "it is a pipe, not a file"},
        {"a device", "/dev/zero", "it is a device, not a file"},
    };
    // Every case must fail with its exact message, keep the given file name and hold no bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DatafileCopy copy(c.file);
        EXPECT_FALSE(copy.isRead());
        EXPECT_EQ(copy.getError(), c.error);
        EXPECT_EQ(copy.getFileName(), c.file);
        EXPECT_TRUE(copy.bytes().empty());
    }
}

} // namespace
} // namespace partsprite
