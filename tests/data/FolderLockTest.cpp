// The lock that makes two changes of one folder wait for each other: held once, refused to a
// second holder for no longer than its wait, free again when the first lets go.

#include "data/FolderLock.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>

namespace partsprite {
namespace {

using namespace std::chrono_literals;
using test::FixtureFolder;

TEST(FolderLock, ASecondHolderWaitsItsBoundThenIsRefusedWithTheFolderNamed) {
    FixtureFolder folder;
    std::optional<FolderLock> first(std::in_place, folder.root(), 0ms);
    ASSERT_FALSE(first->busy());
    EXPECT_TRUE(first->note().empty()) << first->note();
    const auto start = std::chrono::steady_clock::now();
    const FolderLock second(folder.root(), 200ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    ASSERT_TRUE(second.busy());
    EXPECT_NE(second.error().find(folder.root().string() + " is being changed by another program"),
              std::string::npos)
        << second.error();
    // Another folder is another lock.
    FixtureFolder other;
    EXPECT_FALSE(FolderLock(other.root(), 0ms).busy());
    first.reset();
    EXPECT_FALSE(FolderLock(folder.root(), 0ms).busy());
}

TEST(FolderLock, AFolderThatIsNotThereIsLeftToTheChangeToReport) {
    FixtureFolder folder;
    const FolderLock lock(folder.root() / "missing", 0ms);
    EXPECT_FALSE(lock.busy());
    EXPECT_TRUE(lock.note().empty());
}

TEST(FolderLock, TheWaitIsTakenFromTheEnvironmentWhenItIsASensibleNumber) {
    struct Case {
        const char* value;
        std::chrono::milliseconds wait;
    };
    const Case cases[] = {
        {nullptr, FolderLock::defaultWait},
        {"5", 5s},
        {"0", 0s},
        {"3600", 3600s},
        {"", FolderLock::defaultWait},
        {"-1", FolderLock::defaultWait},
        {"3601", FolderLock::defaultWait},
        {"5s", FolderLock::defaultWait},
        {"1e3", FolderLock::defaultWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
        if (c.value == nullptr) {
            ::unsetenv("PARTSPRITE_LOCK_WAIT");
        } else {
            ::setenv("PARTSPRITE_LOCK_WAIT", c.value, 1);
        }
        EXPECT_EQ(FolderLock::waitBound(), c.wait);
    }
    ::unsetenv("PARTSPRITE_LOCK_WAIT");
}

TEST(FolderLock, AFileIsLockedByTheFolderItIsNamedIn) {
    EXPECT_EQ(FolderLock::folderOf("data.dat"), ".");
    EXPECT_EQ(FolderLock::folderOf("game/data.dat"), "game");
    EXPECT_EQ(FolderLock::folderOf("/srv/game/atlas.png"), "/srv/game");
}

} // namespace
} // namespace partsprite
