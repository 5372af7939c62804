// A new data folder is made only where nothing can be overwritten, and the refusal says what is in
// the way.

#include "folder/DataFolderMaker.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace partsprite {
namespace {

using test::FixtureFolder;

TEST(DataFolderMaker, WhatIsInTheWayIsNamedAndKept) {
    struct Case {
        const char* name;
        // Made inside the fixture as "target", before the folder is asked for there.
        void (*make)(const FixtureFolder& folder);
        const char* said;
    };
    const Case cases[] = {
        {"a plain file", [](const FixtureFolder& f) { f.write("target", "notes\n"); },
         "is a file, not a folder"},
        {"a folder with a file in it",
         [](const FixtureFolder& f) {
             std::filesystem::create_directory(f.path("target"));
             f.write("target/notes.txt", "notes\n");
         },
         "is not an empty folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FixtureFolder folder;
        c.make(folder);
        std::string error;
        EXPECT_EQ(DataFolderMaker::make(folder.path("target"), "", error), 1);
        EXPECT_NE(error.find(folder.path("target") + " " + c.said), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(folder.path("target/data.dat")));
        EXPECT_FALSE(std::filesystem::exists(folder.path("target/charparts.txt")));
    }
}

} // namespace
} // namespace partsprite
