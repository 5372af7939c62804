#include "app/Startup.h"

#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace partsprite {
namespace {

using test::BitmapDeleter;
using test::makeBitmap;

struct BackgroundCase {
    const char* name;
    int type; // of entry 0; DAT_END makes an empty datafile
    int width;
    int height;
    const char* expectedProblem; // a part of the message, or "" when the datafile serves
};

TEST(GameData, BackgroundProblemNamesWhatIsWrongWithEntryZero) {
    const BackgroundCase cases[] = {
        {"exact screen size", DAT_BITMAP, 640, 480, ""},
        {"larger than the screen", DAT_BITMAP, 800, 600, ""},
        {"too narrow", DAT_BITMAP, 639, 480, "entry 0 is 639x480"},
        {"too low", DAT_BITMAP, 640, 479, "entry 0 is 640x479"},
        {"not a bitmap", DAT_DATA, 640, 480, "entry 0 is not a bitmap"},
        {"no entries", DAT_END, 0, 0, "holds no entries"},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BITMAP, BitmapDeleter> bitmap(
            makeBitmap(c.width > 0 ? c.width : 1, c.height > 0 ? c.height : 1, 0));
        DATAFILE data[2] = {};
        data[0].type = c.type;
        data[0].dat = bitmap.get();
        data[1].type = DAT_END;
        const std::string problem = backgroundProblem(data);
        if (*c.expectedProblem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.expectedProblem), std::string::npos) << problem;
        }
    }
    EXPECT_NE(backgroundProblem(nullptr), "");
}

TEST(GameData, UnloadableFilesGiveAReasonThatNamesTheFile) {
    test::FixtureFolder folder;
    const std::string missing = (folder.root() / "data.dat").string();
    const std::string text = (folder.root() / "notes.dat").string();
    std::ofstream(text) << "this is not a datafile\n";

    for (const auto& [file, cause] :
         {std::pair{missing, "no such file"}, std::pair{text, "not an Allegro datafile"}}) {
        SCOPED_TRACE(file);
        std::string error;
        EXPECT_EQ(loadGameData(file.c_str(), error), nullptr);
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(cause), std::string::npos) << error;
    }
}

} // namespace
} // namespace partsprite
