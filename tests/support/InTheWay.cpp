/*
 * Keeps one row per kind of obstacle, with the text that tests print and the cause the program
 * reports. It also makes each obstacle at a given name, so that tests can check that a write
 * refuses it.
 */
#include "support/InTheWay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <iterator>

namespace partsprite::test {

namespace {

// The order here is the order in which inTheWay() yields the kinds.
const InTheWay kinds[] = {
    {InTheWayKind::folder, "a folder", "it is a folder"},
    {InTheWayKind::pipe, "a pipe", "it is a pipe, not a file"},
    {InTheWayKind::deviceLink, "a link to a device", "it is a device, not a file"},
    {InTheWayKind::danglingLink, "a dangling link", "it is a link that leads to no file"},
};

} // namespace

std::span<const InTheWay> inTheWay() {
    return kinds;
}

const InTheWay& inTheWay(InTheWayKind kind) {
    // A linear search; each of the four kinds has exactly one row above.
    return *std::find_if(std::begin(kinds), std::end(kinds),
                         [kind](const InTheWay& row) { return row.kind == kind; });
}

bool makeInTheWay(InTheWayKind kind, const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    switch (kind) {
    case InTheWayKind::folder:
        fs::create_directory(target);
        break;
    case InTheWayKind::pipe:
        // A pipe that cannot be made fails the test through EXPECT_EQ, but the function still
        // returns true.
        EXPECT_EQ(::mkfifo(target.c_str(), 0644), 0);
        break;
    case InTheWayKind::deviceLink:
        // A device of the fixture's own, never the system's: a replaced /dev/null would break
        // every program on the machine.
        if (::mknod((target.parent_path() / "device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
            // Making a character device needs privileges, so false here lets the caller skip
            // rather than fail.
            return false;
        }
        // The link's target is relative, so it resolves against target's own folder, to the device
        // made just above.
        fs::create_symlink("device", target);
        break;
    case InTheWayKind::danglingLink:
        // "gone" is relative too and is never created here, so the link leads nowhere.
        fs::create_symlink("gone", target);
        break;
    }
    return true;
}

} // namespace partsprite::test
