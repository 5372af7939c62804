// A data folder begun from pictures, in real windows on Xvfb servers of their own: the editor
// offers a missing folder as a new one, its file selector lists the pictures it can add as sheets,
// and a sheet added gives, in the editor, the first part from one cell and sprite 1 made of it,
// which the program then draws.
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "platform/DatafileEntries.h"
#include "support/ChildProcess.h"
#include "support/DisplayedProgram.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace partsprite {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::FixtureFolder;
using test::VirtualDisplay;
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;
namespace fs = std::filesystem;

const fs::path editor = PARTSPRITE_EDITOR;
const fs::path program = PARTSPRITE_PROGRAM;
const fs::path tool = PARTSPRITE_TOOL;

// Where the editor's canvas starts in its window.
// What a save writes ends the waits for it; the bound only stops a wait for a save that never
// comes, far above what any save takes on a busy machine.
constexpr auto saveBound = 60s;

constexpr int canvasX = 192;
constexpr int canvasY = 20;
// The New button of the sprite list.
constexpr int newSpriteX = 30;
constexpr int newSpriteY = 372;

// The colour of pixel (x, y) of the sheet's first cell: each pixel its own, none the mask colour.
int cellColour(int x, int y) {
    return makecol24(40 + x * 5, 60 + y * 5, 200);
}

class EditorOnANewFolder : public ::testing::Test {
protected:
    void startEditor(const fs::path& opened) {
        display.emplace("1024x768x24");
        ChildProcess::Options options;
        options.workingDirectory = folder.root();
        options.environment["DISPLAY"] = display->name();
        options.outputFile = folder.root() / "editor-output.txt";
        editorProcess = std::make_unique<ChildProcess>(
            std::vector<std::string>{editor.string(), opened.string()}, options);
    }

    test::DisplayedProgram shown() const { return {*display, *editorProcess, folder.root()}; }

    void key(const std::string& name) {
        EXPECT_TRUE(shown().xdotool({"key", name}));
        std::this_thread::sleep_for(300ms);
    }

    void click(int x, int y, bool withCtrl = false) {
        EXPECT_TRUE(shown().xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
        std::this_thread::sleep_for(300ms);
        if (withCtrl) {
            EXPECT_TRUE(shown().xdotool({"keydown", "ctrl"}));
            std::this_thread::sleep_for(200ms);
        }
        EXPECT_TRUE(shown().xdotool({"mousedown", "1"}));
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(shown().xdotool({"mouseup", "1"}));
        std::this_thread::sleep_for(300ms);
        if (withCtrl) {
            EXPECT_TRUE(shown().xdotool({"keyup", "ctrl"}));
            std::this_thread::sleep_for(200ms);
        }
    }

    std::string output() const { return test::readFile(folder.root() / "editor-output.txt"); }

    FixtureFolder folder;
    std::optional<VirtualDisplay> display;
    std::unique_ptr<ChildProcess> editorProcess;
};

// The question's colour around the library's alert box, which the editor draws before the
// window has anything else to show.
bool showsTheQuestion(BITMAP* shot) {
    return getpixel(shot, 5, 5) == makecol(48, 56, 72) && getpixel(shot, 512, 384) != makecol(48, 56, 72);
}

TEST_F(EditorOnANewFolder, AMissingFolderIsOfferedAndMadeOnlyWhenAccepted) {
    const struct {
        const char* answer;
        bool made;
    } cases[] = {{"q", false}, {"m", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const fs::path opened = folder.root() / (std::string("answered ") + c.answer);
        ASSERT_NO_FATAL_FAILURE(startEditor(opened));
        ASSERT_TRUE(shown().waitForScreen(showsTheQuestion, 20s))
            << "the editor never asked; output: " << output() << "; " << display->state();
        key(c.answer);
        if (!c.made) {
            EXPECT_EQ(editorProcess->waitFor(10s), 1) << output();
            EXPECT_NE(output().find("there is no data.dat in " + opened.string()), std::string::npos)
                << output();
            EXPECT_FALSE(fs::exists(opened));
            continue;
        }
        // The editor goes on to open what it made: the canvas shows the new background.
        EXPECT_TRUE(shown().waitForScreen([](BITMAP* shot) { return !showsTheQuestion(shot); }, 20s));
        for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
            EXPECT_TRUE(fs::is_regular_file(opened / name)) << name;
        }
        EXPECT_FALSE(editorProcess->waitFor(500ms).has_value()) << "the editor ended: " << output();
        editorProcess->stop(SIGTERM);
    }
}

TEST_F(EditorOnANewFolder, TheFirstPartFromOneCellIsDrawnByTheProgram) {
    // The tool makes the folder; the editor's Sheets menu adds a 64x32 sheet: the left cell drawn,
    // the right mask colour.
    const Bitmap sheet(test::makeBitmap(64, 32, makecol24(255, 0, 255)));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            putpixel(sheet.get(), x, y, cellColour(x, y));
        }
    }
    ASSERT_EQ(save_png(folder.path("sheet.png").c_str(), sheet.get(), nullptr), 0);
    const fs::path made = folder.root() / "art";
    ChildProcess::Options quiet;
    quiet.workingDirectory = folder.root();
    ASSERT_EQ(test::runCommand({tool.string(), "new", made.string()}, quiet, 30s), 0);
    const std::string emptySprites = test::readFile(made / "sprits.txt");

    ASSERT_NO_FATAL_FAILURE(startEditor(made));
    // The canvas shows the tool's plain background, which is (40, 48, 64) away from its grid.
    ASSERT_TRUE(shown().waitForScreen(
        [](BITMAP* shot) { return getpixel(shot, canvasX + 5, canvasY + 5) == makecol24(40, 48, 64); }, 20s))
        << "the editor never showed the background; output: " << output() << "; " << display->state();
    // Sheets > Add picture as a sheet; the selector starts in the working directory, where the
    // picture's name is typed.
    key("alt+h");
    key("a");
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(shown().xdotool({"type", "--delay", "60", "sheet.png"}));
    std::this_thread::sleep_for(300ms);
    key("Return");
    // The sheet view opens on sheet 1 at zoom 2; the first cell's pixel (5, 5) is at twice that.
    key("s");
    ASSERT_TRUE(shown().waitForScreen(
        [](BITMAP* shot) { return getpixel(shot, canvasX + 11, canvasY + 11) == cellColour(5, 5); }, 20s))
        << "the sheet view never showed sheet 1; output: " << output() << "; " << display->state();
    click(canvasX + 20, canvasY + 20, true);
    key("s");
    click(newSpriteX, newSpriteY);
    key("a");
    key("ctrl+s");
    const auto deadline = std::chrono::steady_clock::now() + saveBound;
    while (test::readFile(made / "sprits.txt") == emptySprites &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(test::readFile(made / "charparts.txt").substr(0, 9), "1,\npart1\n");
    std::unique_ptr<DATAFILE, DatafileDeleter> saved(load_datafile((made / "data.dat").c_str()));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(DatafileEntries::count(saved.get()), 2);
    ASSERT_NE(test::readFile(made / "sprits.txt"), emptySprites) << "nothing was saved; " << output();
    editorProcess->stop(SIGTERM);

    // The program draws the cell at twice its size wherever the part stands: find its pixel (5, 5)
    // and compare the whole cell around it.
    VirtualDisplay programDisplay;
    ChildProcess::Options options;
    options.workingDirectory = made;
    options.environment["DISPLAY"] = programDisplay.name();
    ChildProcess demo({program.string()}, options);
    const bool drawn = test::DisplayedProgram(programDisplay, demo, folder.root())
                           .waitForScreen(
                               [](BITMAP* shot) {
                                   for (int y = 0; y < shot->h; ++y) {
                                       for (int x = 0; x < shot->w; ++x) {
                                           if (getpixel(shot, x, y) != cellColour(5, 5)) {
                                               continue;
                                           }
                                           int matching = 0;
                                           for (int cy = 0; cy < 32; ++cy) {
                                               for (int cx = 0; cx < 32; ++cx) {
                                                   matching += getpixel(shot, x - 10 + 2 * cx,
                                                                        y - 10 + 2 * cy) == cellColour(cx, cy)
                                                                   ? 1
                                                                   : 0;
                                               }
                                           }
                                           return matching * 100 >= 32 * 32 * 95;
                                       }
                                   }
                                   return false;
                               },
                               40s);
    demo.stop(SIGTERM);
    EXPECT_TRUE(drawn) << "the program never drew the part's cell";
}

TEST_F(EditorOnANewFolder, TheSheetSelectorListsThePicturesOfItsFolder) {
    // The selector lists folders first, then files: with two folders and one picture, named in
    // capitals, beside them, the last entry of its list is the picture when the selector lists
    // it, and a folder (which Return opens, leaving the selector up) when it lists folders alone.
    const int colour = makecol24(30, 200, 90);
    const Bitmap picture(test::makeBitmap(40, 30, colour));
    ASSERT_EQ(save_png(folder.path("Hero.PNG").c_str(), picture.get(), nullptr), 0);
    const fs::path made = folder.root() / "art";
    ChildProcess::Options quiet;
    quiet.workingDirectory = folder.root();
    ASSERT_EQ(test::runCommand({tool.string(), "new", made.string()}, quiet, 30s), 0);
    // The screenshots pass through a file of their own folder, which the list would show too.
    const fs::path scratch = folder.root() / "zfolder";
    fs::create_directory(scratch);

    ASSERT_NO_FATAL_FAILURE(startEditor(made));
    const test::DisplayedProgram seen(*display, *editorProcess, scratch);
    ASSERT_TRUE(seen.waitForScreen(
        [](BITMAP* shot) { return getpixel(shot, canvasX + 5, canvasY + 5) == makecol24(40, 48, 64); }, 20s))
        << "the editor never showed the background; output: " << output() << "; " << display->state();
    // Sheets > Add picture as a sheet; Tab goes from the typed name to the list, End to its last
    // entry, and Return takes it.
    key("alt+h");
    key("a");
    std::this_thread::sleep_for(500ms);
    for (const char* name : {"Tab", "End", "Return"}) {
        key(name);
    }
    key("s");
    EXPECT_TRUE(seen.waitForScreen(
        [colour](BITMAP* shot) { return getpixel(shot, canvasX + 11, canvasY + 11) == colour; }, 20s))
        << "the sheet view never showed the picture chosen from the list; output: " << output() << "; "
        << display->state();
    EXPECT_FALSE(editorProcess->waitFor(300ms).has_value()) << "the editor ended: " << output();
    editorProcess->stop(SIGTERM);
}

TEST_F(EditorOnANewFolder, FileNewDataFolderMakesOneWhereTheSelectorNamesIt) {
    const fs::path opened = folder.root() / "first";
    ChildProcess::Options quiet;
    quiet.workingDirectory = folder.root();
    ASSERT_EQ(test::runCommand({tool.string(), "new", opened.string()}, quiet, 30s), 0);
    ASSERT_NO_FATAL_FAILURE(startEditor(opened));
    ASSERT_TRUE(shown().waitForScreen(
        [](BITMAP* shot) { return getpixel(shot, canvasX + 5, canvasY + 5) == makecol24(40, 48, 64); }, 20s))
        << "the editor never showed the background; output: " << output() << "; " << display->state();
    // File > New data folder; the selector starts in the working directory, where a name is typed.
    key("alt+f");
    key("n");
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(shown().xdotool({"type", "--delay", "60", "second"}));
    std::this_thread::sleep_for(300ms);
    key("Return");
    const fs::path made = folder.root() / "second";
    const auto deadline = std::chrono::steady_clock::now() + saveBound;
    while (!fs::exists(made / "sprits.txt") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(made / name)) << name << "; " << output();
    }
    // The window now edits the new folder: a new sprite saved lands there, not in the first one.
    const std::string firstSprites = folder.read("first/sprits.txt");
    const std::string madeSprites = folder.read("second/sprits.txt");
    std::this_thread::sleep_for(500ms);
    key("alt+s");
    key("n");
    key("ctrl+s");
    const auto saved = std::chrono::steady_clock::now() + saveBound;
    while (folder.read("second/sprits.txt") == madeSprites && std::chrono::steady_clock::now() < saved) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(folder.read("second/sprits.txt").rfind("1,\n1,", 0), 0u) << folder.read("second/sprits.txt");
    EXPECT_EQ(folder.read("first/sprits.txt"), firstSprites);
    EXPECT_FALSE(editorProcess->waitFor(300ms).has_value()) << "the editor ended: " << output();
    editorProcess->stop(SIGTERM);
}

} // namespace
} // namespace partsprite
