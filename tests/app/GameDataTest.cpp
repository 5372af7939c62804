/*
 * Checks the two gates for the game data. backgroundProblem returns an empty string when entry 0
 * of a datafile is a bitmap of at least 640x480, and otherwise a message naming what is wrong.
 * loadGameData returns null, with a one-line reason that names the file, when the file is missing,
 * is not a datafile, has the wrong entry 0 or is cut short. The damaged files are built in a
 * fixture folder from the packed sample datafile and from a small picture and some text. The
 * intact sample is loaded last, to show that the loader still accepts a good file.
 */
#include "app/Startup.h"

#include "platform/BitmapDeleter.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PackedDatafile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::makeBitmap;

// One table row: the type and size of entry 0, and the text the problem must contain.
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
        // Zero-filled, with entry 1 as DAT_END to end the list; in the no-entries row, entry 0 is
        // itself the end.
        DATAFILE data[2] = {};
        data[0].type = c.type;
        data[0].dat = bitmap.get();
        data[1].type = DAT_END;
        // Only entry 0 is judged: 800x600 passes, while one pixel short in either dimension, such
        // as 639x480, puts that size into the message.
        const std::string problem = backgroundProblem(data);
        if (*c.expectedProblem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.expectedProblem), std::string::npos) << problem;
        }
    }
    // A null datafile also gives a non-empty problem.
    EXPECT_NE(backgroundProblem(nullptr), "");
}

TEST(GameData, UnloadableFilesGiveAReasonThatNamesTheFile) {
    test::FixtureFolder folder;
    // Never written, so loading it meets a missing file; notes.dat is plain text.
    const std::string missing = (folder.root() / "data.dat").string();
    const std::string text = (folder.root() / "notes.dat").string();
    // The temporary stream is closed at the end of this statement, before any load reads the file.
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

TEST(GameData, DamagedDatafilesGiveOneLineAndNeverCrash) {
    test::FixtureFolder folder;
    // The sample must be larger than 1000 bytes so that every length below is a real cut.
    const std::string sample = test::readFile(std::filesystem::path(PARTSPRITE_SAMPLE_DATA) / "data.dat");
    ASSERT_GT(sample.size(), 1000u);

    std::unique_ptr<BITMAP, BitmapDeleter> small(makeBitmap(320, 200, makecol(0, 90, 0)));
    // save_bmp returns 0 when the file was written.
    ASSERT_EQ(save_bmp(folder.path("small.bmp").c_str(), small.get(), nullptr), 0);
    folder.write("notes.txt", "not a picture\n");

    struct Case {
        std::string name;
        std::string file;
        const char* cause;
    };
    std::vector<Case> cases{
        {"empty file", folder.write("empty.dat", ""), "cannot read"},
        {"text file", folder.write("text.dat", "2,\nhead\n1,3,0,0,32,32,\n"), "not an Allegro datafile"},
        {"entry 0 not a bitmap", test::packDatafile(folder, "data-only.dat", "DATA", {"notes.txt"}),
         "entry 0 is not a bitmap"},
        {"entry 0 of 320x200", test::packDatafile(folder, "small.dat", "BMP", {"small.bmp"}),
         "entry 0 is 320x200"},
    };
    // The library's own reader crashes on most truncations of a packed datafile, and reads the
    // rest as zeros.
    for (const std::size_t length : {std::size_t{4}, std::size_t{12}, std::size_t{13}, std::size_t{100},
                                     std::size_t{1000}, sample.size() / 2, sample.size() - 1}) {
        // Each cut keeps the first length bytes of the sample, from 4 bytes up to one byte short
        // of the whole file.
        const std::string name = "cut-" + std::to_string(length) + ".dat";
        cases.push_back({"truncated to " + std::to_string(length) + " bytes",
                         folder.write(name, sample.substr(0, length)), "cut short"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(loadGameData(c.file.c_str(), error), nullptr);
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }

    std::string error;
    // The untouched sample must still load, so the checks above do not turn away good data; it is
    // then unloaded to free it.
    DATAFILE* whole =
        loadGameData((std::filesystem::path(PARTSPRITE_SAMPLE_DATA) / "data.dat").c_str(), error);
    ASSERT_NE(whole, nullptr) << error;
    unload_datafile(whole);
}

} // namespace
} // namespace partsprite
