// Reading a text file whole, whatever stands at its name: things that would block the open for
// ever, never end, or not fit in memory are refused at once with their cause; a read that fails
// midway is an error, not the end of the file; a file larger than it says is read to its end.

#include "data/WholeFile.h"

#include "data/RecordReader.h"
#include "data/SpriteList.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;

TEST(WholeFile, WhatIsNoFileToReadIsRefusedAtOnceWithItsCause) {
    for (const test::RefusedInput& c : test::refusedInputs()) {
        SCOPED_TRACE(c.what);
        FixtureFolder folder;
        const fs::path path = folder.root() / "sprits.txt";
        ASSERT_NO_FATAL_FAILURE(test::makeRefusedInput(c.kind, path));
        const auto start = std::chrono::steady_clock::now();
        const WholeFile whole = WholeFile::read(path.c_str());
        EXPECT_EQ(whole.error, c.cause);
        EXPECT_EQ(whole.text, "");
        // Opened alone, a failing read is not yet seen.
        EXPECT_EQ(WholeFile::problem(path.c_str()), c.kind == test::RefusedKind::failingRead ? "" : c.cause);
        // The program's own loader reads such a file as none, without waiting or filling memory.
        const RecordReader reader = RecordReader::fromFile(path.c_str());
        EXPECT_TRUE(reader.failed());
        EXPECT_EQ(reader.fileError(), c.cause);
        SpriteList list;
        test::PauseCounter noPauses;
        list.load(path.c_str());
        EXPECT_EQ(list.count(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST(WholeFile, TheLimitHoldsForTheSizeReportedAndForWhatIsRead) {
    struct Limit {
        const char* what;
        const char* path;
        std::size_t size;
        std::size_t most;
        bool readWhole;
    };
    FixtureFolder folder;
    const std::string exact = folder.write("exact.txt", std::string(70000, 'x'));
    const Limit limits[] = {
        {"just at the limit", "exact.txt", 70000, 70000, true},
        {"one byte beyond it", "exact.txt", 70000, 69999, false},
        {"a file that reports no size holds more", "/proc/self/status", 0, 1000000, true},
        {"and no more than the limit", "/proc/self/maps", 0, 10, false},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.what);
        const std::string path = limit.path[0] == '/' ? std::string(limit.path) : folder.path(limit.path);
        const WholeFile whole = WholeFile::read(path.c_str(), limit.most);
        if (limit.readWhole) {
            EXPECT_EQ(whole.error, "");
            if (limit.size > 0) {
                EXPECT_EQ(whole.text, std::string(limit.size, 'x'));
                // Held once: not copied into a string grown for more than the file said it holds.
                EXPECT_LT(whole.text.capacity(), 2 * limit.size);
            } else {
                // Read to its end, past the reported size of 0.
                EXPECT_NE(whole.text.find("VmRSS"), std::string::npos);
            }
        } else {
            EXPECT_EQ(whole.text, "");
            EXPECT_EQ(whole.error.rfind("it is too large to read: ", 0), 0u) << whole.error;
            EXPECT_NE(whole.error.find("the most the programs read is " + std::to_string(limit.most)),
                      std::string::npos)
                << whole.error;
        }
    }
}

} // namespace
} // namespace partsprite
