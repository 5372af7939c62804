// A datafile just written is read back by the library's own reader before it replaces the old
// one, for the walk passes files that the reader still refuses. Such a file is made here through
// the library's registry of object types: an entry of a type whose loader, in the reader's child
// process, ends it as a refusing reader ends. Whichever way a folder is written, the change is
// then refused with that cause and the old datafile is kept.
#include "data/AllOrNothingWrite.h"
#include "folder/DataFiles.h"
#include "folder/DatafileContents.h"
#include "folder/FolderChange.h"
#include "folder/FolderOnDisk.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;

const fs::path sampleData = PARTSPRITE_SAMPLE_DATA;

constexpr int refusedType = DAT_ID('R', 'F', 'S', 'E');
pid_t testProcess = 0;

// In this process the object loads as plain bytes, so that only the read-back refuses it.
void* refusedOutsideTheTest(PACKFILE* file, long size) {
    if (getpid() != testProcess) {
        _exit(1);
    }
    void* bytes = std::malloc(static_cast<std::size_t>(size) + 1);
    if (bytes != nullptr) {
        pack_fread(bytes, size, file);
    }
    return bytes;
}

void freeRefused(void* bytes) {
    std::free(bytes);
}

void putLong(std::vector<unsigned char>& to, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) {
        to.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// An entry of the refused type with four bytes of data, stored unpacked.
DatafileEntry refusedEntry() {
    DatafileEntry entry;
    entry.type = static_cast<std::uint32_t>(refusedType);
    putLong(entry.stored, entry.type);
    putLong(entry.stored, 4);
    putLong(entry.stored, 4);
    putLong(entry.stored, 0x01020304);
    return entry;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class ReadBack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testProcess = getpid();
        register_datafile_object(refusedType, refusedOutsideTheTest, freeRefused);
    }

    void SetUp() override {
        for (const char* file : {"data.dat", "charparts.txt", "sprits.txt"}) {
            fs::copy_file(sampleData / file, folder.root() / file);
        }
        old = folder.read("data.dat");
        std::string error;
        ASSERT_TRUE(contents.read(folder.path("data.dat"), error)) << error;
    }

    // Writes the folder's datafile the way `how` names, with the refused entry added when `refused`:
    // empty when it was written, or why not.
    std::string written(const std::string& how, bool refused) {
        DatafileContents changed = contents;
        if (refused) {
            changed.entries.push_back(refusedEntry());
        }
        if (how == "a folder change") {
            FolderChange change(DataFiles::inFolder(folder.root().string()));
            if (!change.stageData(changed) || !change.commit()) {
                return change.error;
            }
            return {};
        }
        FolderOnDisk disk({folder.path("charparts.txt")}, folder.path("data.dat"));
        disk.open(true);
        std::vector<std::string> names;
        return disk.save({std::nullopt}, &changed, &AllOrNothingWrite::replaceAnyway, names);
    }

    FixtureFolder folder;
    std::string old;
    DatafileContents contents;
};

TEST_F(ReadBack, AWrittenDatafileTheLibraryRefusesKeepsTheOldOne) {
    for (const char* how : {"a folder change", "the editor's save"}) {
        SCOPED_TRACE(how);
        EXPECT_EQ(written(how, true), "cannot write " + folder.path("data.dat") +
                                          ": what was written does not read back (the library's "
                                          "reader refused it)");
        EXPECT_EQ(folder.read("data.dat"), old);
        EXPECT_EQ(namesIn(folder.root()), (std::set<std::string>{"charparts.txt", "data.dat", "sprits.txt"}))
            << "the refused file is not left beside the old one";
    }
}

// The same entries without the refused one are written: the refusal above is the reader's alone.
TEST_F(ReadBack, TheSameDatafileWithoutTheRefusedEntryIsWritten) {
    for (const char* how : {"a folder change", "the editor's save"}) {
        SCOPED_TRACE(how);
        EXPECT_EQ(written(how, false), "");
        std::string error;
        DatafileContents reread;
        ASSERT_TRUE(reread.read(folder.path("data.dat"), error)) << error;
        EXPECT_EQ(reread.entries.size(), contents.entries.size());
    }
}

} // namespace
} // namespace partsprite
