// Saving both lists where the file cannot be written: a folder the user may not write to, a file
// the user may not write, a full disk, a target that is a folder. Each save must report false and
// leave what was there byte for byte; a save that works in the same setting shows that the setting
// itself is sound. Each case runs in a child process of its own, since it changes the user, the
// mounts or the file size limit.

#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;

const std::string oldCatalogue = "1,\nold\n9,3,0,0,32,32,\n";
const std::string oldList = "1,\n9,0,32,32,0,\n";

// What a case left behind, as the child process saw it.
struct Outcome {
    // Why the child could not set the case up; empty when it could.
    std::string setupError;
    // How the case was made, where there is more than one way.
    std::string how;
    bool catalogueSaved = false;
    bool listSaved = false;
    std::string catalogueAfter;
    std::string listAfter;
    std::vector<std::string> entries;
};

void put(std::string& bytes, const std::string& value) {
    bytes += std::to_string(value.size()) + ":" + value;
}

std::string take(const std::string& bytes, std::size_t& at) {
    const std::size_t colon = bytes.find(':', at);
    if (colon == std::string::npos) {
        at = bytes.size();
        return "";
    }
    const std::size_t length = std::stoul(bytes.substr(at, colon - at));
    at = colon + 1 + length;
    return bytes.substr(colon + 1, length);
}

std::string serialize(const Outcome& outcome) {
    std::string bytes;
    put(bytes, outcome.setupError);
    put(bytes, outcome.how);
    put(bytes, outcome.catalogueSaved ? "1" : "0");
    put(bytes, outcome.listSaved ? "1" : "0");
    put(bytes, outcome.catalogueAfter);
    put(bytes, outcome.listAfter);
    for (const std::string& entry : outcome.entries) {
        put(bytes, entry);
    }
    return bytes;
}

Outcome deserialize(const std::string& bytes) {
    Outcome outcome;
    std::size_t at = 0;
    outcome.setupError = take(bytes, at);
    outcome.how = take(bytes, at);
    outcome.catalogueSaved = take(bytes, at) == "1";
    outcome.listSaved = take(bytes, at) == "1";
    outcome.catalogueAfter = take(bytes, at);
    outcome.listAfter = take(bytes, at);
    while (at < bytes.size()) {
        outcome.entries.push_back(take(bytes, at));
    }
    return outcome;
}

// Runs `work` in a child process and hands back what it reports.
Outcome inChild(const std::function<Outcome()>& work) {
    const std::string report = test::reportFromChild([&]() {
        Outcome outcome;
        try {
            outcome = work();
        } catch (const std::exception& error) {
            outcome.setupError = error.what();
        }
        return serialize(outcome);
    });
    // A child that failed or never reported says so in words, not in the serialized form.
    if (report.empty() || !std::isdigit(static_cast<unsigned char>(report[0]))) {
        Outcome failed;
        failed.setupError = report.empty() ? "the child reported nothing" : report;
        return failed;
    }
    return deserialize(report);
}

void writeFile(const fs::path& file, const std::string& content, fs::perms mode) {
    std::ofstream(file, std::ios::binary) << content;
    fs::permissions(file, mode);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The content of a target afterwards; a folder shows as the content of the file it holds.
std::string contentOf(const fs::path& target) {
    if (fs::is_directory(target)) {
        return "folder holding " + readFile(target / "inside");
    }
    return readFile(target);
}

// Makes the rest of the child run as a user without privileges: as root, permission bits do not
// stop anything. Empty when it worked.
std::string becomeUnprivileged() {
    if (::geteuid() != 0) {
        return "";
    }
    const gid_t nobodyGroup = 65534;
    const uid_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobody) != 0) {
        return std::string("cannot drop privileges: ") + std::strerror(errno);
    }
    return "";
}

enum class Fault : std::uint8_t {
    none,
    folderNotWritable,
    fileNotWritable,
    diskFull,
    diskWithRoom,
    targetIsAFolder
};

struct SaveCase {
    const char* name;
    Fault fault;
    bool unprivileged;
    bool saves;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveUnderFault : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveUnderFault, ReportsFalseAndLeavesTheOldFileByteForByte) {
    const SaveCase& c = GetParam();
    FixtureFolder folder;
    // Lists with content of their own, so that a replaced file would show.
    SpritePartList catalogue;
    SpriteList list;
    {
        test::PauseCounter pauses;
        catalogue.load(PARTSPRITE_ASSETS "/charparts.txt");
        list.load(PARTSPRITE_ASSETS "/sprits.txt");
    }
    ASSERT_GT(catalogue.count(), 0);
    ASSERT_GT(list.count(), 0);
    ASSERT_TRUE(catalogue.save(folder.path("new-charparts.txt").c_str()));
    ASSERT_TRUE(list.save(folder.path("new-sprits.txt").c_str()));
    const std::string newCatalogue = folder.read("new-charparts.txt");
    const std::string newList = folder.read("new-sprits.txt");

    const fs::path place = folder.root() / "place";
    fs::create_directory(place);
    const fs::path catalogueTarget = place / "charparts.txt";
    const fs::path listTarget = place / "sprits.txt";
    const fs::perms readable =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const auto writeOldFiles = [&](fs::perms mode) {
        writeFile(catalogueTarget, oldCatalogue, mode);
        writeFile(listTarget, oldList, mode);
    };

    const Outcome outcome = inChild([&]() {
        Outcome result;
        switch (c.fault) {
        case Fault::none:
            fs::permissions(place, fs::perms::all);
            writeOldFiles(readable);
            fs::permissions(catalogueTarget, fs::perms::all);
            fs::permissions(listTarget, fs::perms::all);
            break;
        case Fault::folderNotWritable:
            writeOldFiles(readable);
            // Others may enter and read, not write; as a plain user the owner is shut out too.
            fs::permissions(place, ::geteuid() == 0 ? fs::perms::owner_all | fs::perms::group_read |
                                                          fs::perms::group_exec | fs::perms::others_read |
                                                          fs::perms::others_exec
                                                    : fs::perms::owner_read | fs::perms::owner_exec);
            break;
        case Fault::fileNotWritable:
            fs::permissions(place, fs::perms::all);
            writeOldFiles(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            break;
        case Fault::diskFull:
        case Fault::diskWithRoom:
            result.how = test::makeDiskFull(
                place, [&]() { writeOldFiles(readable); }, c.fault == Fault::diskWithRoom);
            break;
        case Fault::targetIsAFolder:
            for (const fs::path& target : {catalogueTarget, listTarget}) {
                fs::create_directory(target);
                writeFile(target / "inside", "kept\n", readable);
            }
            break;
        }
        if (result.setupError.empty() && c.unprivileged) {
            result.setupError = becomeUnprivileged();
        }
        if (!result.setupError.empty()) {
            return result;
        }
        result.catalogueSaved = catalogue.save(catalogueTarget.c_str());
        result.listSaved = list.save(listTarget.c_str());
        result.catalogueAfter = contentOf(catalogueTarget);
        result.listAfter = contentOf(listTarget);
        for (const fs::directory_entry& entry : fs::directory_iterator(place)) {
            result.entries.push_back(entry.path().filename().string());
        }
        std::sort(result.entries.begin(), result.entries.end());
        return result;
    });

    // So that the fixture folder can be removed whatever the child did to it.
    std::error_code ignored;
    fs::permissions(place, fs::perms::owner_all, fs::perm_options::add, ignored);
    ASSERT_EQ(outcome.setupError, "");
    if (!outcome.how.empty()) {
        RecordProperty("how", outcome.how);
        SCOPED_TRACE(outcome.how);
    }
    std::vector<std::string> entries{"charparts.txt", "sprits.txt"};
    if (c.fault == Fault::diskFull && test::isMemoryDisk(outcome.how)) {
        entries.push_back("filler");
        std::sort(entries.begin(), entries.end());
    }
    // No temporary file is left behind either way.
    EXPECT_EQ(outcome.entries, entries);
    EXPECT_EQ(outcome.catalogueSaved, c.saves);
    EXPECT_EQ(outcome.listSaved, c.saves);
    if (c.saves) {
        EXPECT_EQ(outcome.catalogueAfter, newCatalogue);
        EXPECT_EQ(outcome.listAfter, newList);
    } else if (c.fault == Fault::targetIsAFolder) {
        EXPECT_EQ(outcome.catalogueAfter, "folder holding kept\n");
        EXPECT_EQ(outcome.listAfter, "folder holding kept\n");
    } else {
        EXPECT_EQ(outcome.catalogueAfter, oldCatalogue);
        EXPECT_EQ(outcome.listAfter, oldList);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveUnderFault,
    ::testing::Values(SaveCase{"UnprivilegedInAFolderItMayWrite", Fault::none, true, true},
                      SaveCase{"FolderThatCannotBeWritten", Fault::folderNotWritable, true, false},
                      SaveCase{"FileThatCannotBeWritten", Fault::fileNotWritable, true, false},
                      SaveCase{"DiskWithRoom", Fault::diskWithRoom, false, true},
                      SaveCase{"FullDisk", Fault::diskFull, false, false},
                      SaveCase{"TargetIsAFolder", Fault::targetIsAFolder, false, false}),
    [](const ::testing::TestParamInfo<SaveCase>& tested) { return tested.param.name; });

} // namespace
} // namespace partsprite
