// The editor in a real window on an Xvfb server of its own, driven with xdotool, its screen
// checked by pixels against the sample's own pictures and its saves against the files.
#include "data/SpritePartList.h"
#include "platform/BitmapDeleter.h"
#include "support/ChildProcess.h"
#include "support/DisplayedProgram.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PauseCounter.h"
#include "support/VirtualDisplay.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace partsprite {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::FixtureFolder;
using test::VirtualDisplay;

using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

const std::filesystem::path editor = PARTSPRITE_EDITOR;
const std::filesystem::path program = PARTSPRITE_PROGRAM;
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Where the editor's canvas shows the program's screen at zoom 1.
// What a save writes ends the waits for it; the bound only stops a wait for a save that never
// comes, far above what any save takes on a busy machine.
constexpr auto saveBound = 60s;

constexpr int canvasX = 192;
constexpr int canvasY = 20;

struct Point {
    int x;
    int y;
};

// The sample's pictures: the background, and the cells of its parts.
class SampleData {
public:
    SampleData() : data(load_datafile((sampleData / "data.dat").c_str())) {
        test::PauseCounter noPauses;
        catalogue.load((sampleData / "charparts.txt").c_str());
    }
    ~SampleData() {
        if (data != nullptr) {
            unload_datafile(data);
        }
    }
    SampleData(const SampleData&) = delete;
    SampleData& operator=(const SampleData&) = delete;

    // Whether the program's screen shows through at `offset` on the shot: corners of the
    // background, away from sprites, outlines and texts.
    bool showsBackground(BITMAP* shot, Point offset) const {
        auto* background = static_cast<BITMAP*>(data[0].dat);
        constexpr std::array<Point, 4> probes{{{630, 300}, {10, 470}, {630, 470}, {400, 460}}};
        return std::all_of(probes.begin(), probes.end(), [&](Point p) {
            return getpixel(shot, offset.x + p.x, offset.y + p.y) == getpixel(background, p.x, p.y);
        });
    }

    // Whether rows `fromRow` down of part `partId`'s cell are on `shot` at double size with the
    // cell's corner at `corner`; a few pixels may be covered by outlines or the pointer.
    bool showsPart(BITMAP* shot, std::int32_t partId, Point corner, int fromRow) const {
        const SpritePart part = catalogue.findPart(partId);
        return showsCell(shot, part.getSheetIndex(), part.getColumn() * part.getWidth(),
                         part.getRow() * part.getHeight(), part.getWidth(), part.getHeight(), corner,
                         fromRow);
    }

    // Whether rows `fromRow` down of the `width` x `height` cell at (`cellX`, `cellY`) of sheet
    // `sheetIndex` are on `shot` at double size with their corner at `corner`.
    bool showsCell(BITMAP* shot, int sheetIndex, int cellX, int cellY, int width, int height, Point corner,
                   int fromRow) const {
        auto* sheet = static_cast<BITMAP*>(data[sheetIndex].dat);
        int checked = 0;
        int matching = 0;
        for (int y = fromRow; y < height; ++y) {
            for (int x = 1; x < width - 1; ++x) {
                const int colour = getpixel(sheet, cellX + x, cellY + y);
                if (colour != makecol(255, 0, 255)) {
                    ++checked;
                    matching += getpixel(shot, corner.x + 2 * x, corner.y + 2 * y) == colour ? 1 : 0;
                }
            }
        }
        return checked > 0 && matching * 100 >= checked * 95;
    }

private:
    DATAFILE* data;
    SpritePartList catalogue;
};

// The numbers of a record file, in order.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> result;
    std::string token;
    for (const char c : text) {
        if (c == ',' || c == '\n') {
            if (!token.empty()) {
                result.push_back(token);
            }
            token.clear();
        } else {
            token += c;
        }
    }
    return result;
}

class EditorInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / name, folder.root() / name);
        }
        original = folder.read("sprits.txt");
    }

    void startEditor() {
        display.emplace("1024x768x24");
        ChildProcess::Options options;
        options.environment["DISPLAY"] = display->name();
        options.outputFile = folder.root() / "editor-output.txt";
        editorProcess = std::make_unique<ChildProcess>(
            std::vector<std::string>{editor.string(), folder.root().string()}, options);
        const bool shown = shownEditor().waitForScreen(
            [&](BITMAP* shot) {
                return sample.showsBackground(shot, {canvasX, canvasY});
            },
            20s);
        ASSERT_TRUE(shown) << "the canvas never showed the background; output: "
                           << test::readFile(folder.root() / "editor-output.txt") << "; " << display->state();
    }

    // The editor started last, on its display.
    test::DisplayedProgram shownEditor() const { return {*display, *editorProcess, folder.root()}; }

    // Waits until sprits.txt no longer holds `before`; returns what it holds then.
    std::string waitForSave(const std::string& before) {
        const auto deadline = std::chrono::steady_clock::now() + saveBound;
        std::string now = folder.read("sprits.txt");
        while (now == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            now = folder.read("sprits.txt");
        }
        return now;
    }

    void key(const std::string& name) {
        EXPECT_TRUE(shownEditor().xdotool({"key", name}));
        std::this_thread::sleep_for(200ms);
    }

    // Presses the left button at `from` on the window, moves to `to` in steps and lets go; pauses
    // between the steps so that the dialog manager sees each of them.
    void drag(Point from, Point to) {
        EXPECT_TRUE(shownEditor().xdotool({"mousemove", std::to_string(from.x), std::to_string(from.y)}));
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(shownEditor().xdotool({"mousedown", "1"}));
        std::this_thread::sleep_for(200ms);
        constexpr int steps = 5;
        for (int i = 1; i <= steps; ++i) {
            EXPECT_TRUE(
                shownEditor().xdotool({"mousemove", std::to_string(from.x + (to.x - from.x) * i / steps),
                                       std::to_string(from.y + (to.y - from.y) * i / steps)}));
            std::this_thread::sleep_for(60ms);
        }
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(shownEditor().xdotool({"mouseup", "1"}));
        std::this_thread::sleep_for(300ms);
    }

    // A click held a moment, as the dialog manager polls the button.
    void click(Point at) {
        EXPECT_TRUE(shownEditor().xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(shownEditor().xdotool({"mousedown", "1"}));
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(shownEditor().xdotool({"mouseup", "1"}));
        std::this_thread::sleep_for(400ms);
    }

    // The program started on a copy of the folder as it stands now, under a display of its own.
    // Its first frames come only after the one-second pause per record of both files, ten seconds
    // for the sample, which a test may spend on the editor meanwhile.
    class ProgramRun {
    public:
        explicit ProgramRun(const FixtureFolder& from) {
            std::filesystem::copy(from.root(), copy.root(),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
            ChildProcess::Options options;
            options.workingDirectory = copy.root();
            options.environment["DISPLAY"] = programDisplay.name();
            demo = std::make_unique<ChildProcess>(std::vector<std::string>{program.string()}, options);
        }
        ProgramRun(const ProgramRun&) = delete;
        ProgramRun& operator=(const ProgramRun&) = delete;
        ~ProgramRun() { demo->stop(SIGTERM); }

        // Whether `wanted` comes to hold for its screen within 40 s from now.
        bool shows(const std::function<bool(BITMAP*)>& wanted) const {
            return test::DisplayedProgram(programDisplay, *demo, copy.root()).waitForScreen(wanted, 40s);
        }

    private:
        FixtureFolder copy;
        VirtualDisplay programDisplay;
        std::unique_ptr<ChildProcess> demo;
    };

    // Runs the program on the folder until `wanted` holds for its screen.
    bool programShows(const std::function<bool(BITMAP*)>& wanted) { return ProgramRun(folder).shows(wanted); }

    std::string windowTitle() const {
        ChildProcess::Options options;
        options.environment["DISPLAY"] = display->name();
        options.outputFile = folder.root() / "title.txt";
        test::runCommand({"xdotool", "search", "--name", "partsprite-edit", "getwindowname"}, options, 5s);
        return test::readFile(folder.root() / "title.txt");
    }

    FixtureFolder folder;
    SampleData sample;
    std::string original;
    std::optional<VirtualDisplay> display;
    std::unique_ptr<ChildProcess> editorProcess;
};

TEST_F(EditorInWindow, ADragSavesOneOffsetWhichTheProgramShowsAndUndoGivesTheFileBack) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    EXPECT_EQ(windowTitle().find('*'), std::string::npos) << windowTitle();

    // Sprite 1's arms (slot 2, part 4) stand at (108, 60) of the program's screen, drawn 64x64;
    // below the head, only they and the torso and legs under them are there.
    drag({canvasX + 140, canvasY + 100}, {canvasX + 160, canvasY + 100});
    EXPECT_NE(windowTitle().find('*'), std::string::npos) << "no unsaved mark: " << windowTitle();
    key("ctrl+s");
    const std::string saved = waitForSave(original);
    ASSERT_NE(saved, original) << "nothing was saved";
    EXPECT_EQ(windowTitle().find('*'), std::string::npos) << windowTitle();

    // Exactly one number changed: slot 2's x offset of sprite 1, by 20.
    const std::vector<std::string> before = tokens(original);
    const std::vector<std::string> after = tokens(saved);
    ASSERT_EQ(before.size(), after.size()) << saved;
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changed.push_back(i);
        }
    }
    // The count, then the id, three header values, the part count and the triples of record 1.
    const std::size_t slot2X = 1 + 5 + 3 * 2 + 1;
    ASSERT_EQ(changed, std::vector<std::size_t>{slot2X}) << saved;
    EXPECT_EQ(std::stoi(after[slot2X]), std::stoi(before[slot2X]) + 20);

    // The program on the saved folder, started now and looked at last, when its pauses are over.
    const ProgramRun onSaved(folder);

    key("ctrl+z");
    key("ctrl+s");
    EXPECT_EQ(waitForSave(saved), original) << "undo and save did not give the file back byte for byte";

    // An unsaved edit makes Escape ask first; Discard then ends the run without saving.
    drag({canvasX + 140, canvasY + 100}, {canvasX + 150, canvasY + 110});
    const std::string edited = folder.read("sprits.txt");
    Bitmap beforeQuestion(display->screenshot(folder.root()));
    key("Escape");
    EXPECT_FALSE(editorProcess->waitFor(1s)) << "quit without asking about the unsaved edit";
    Bitmap question(display->screenshot(folder.root()));
    ASSERT_NE(beforeQuestion, nullptr);
    ASSERT_NE(question, nullptr);
    int differing = 0;
    for (int y = 300; y < 460; ++y) {
        for (int x = 300; x < 720; ++x) {
            differing += getpixel(beforeQuestion.get(), x, y) != getpixel(question.get(), x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 1000) << "no question box in the middle of the window";
    key("d");
    const std::optional<int> status = editorProcess->waitFor(3s);
    ASSERT_TRUE(status) << "still running after Discard";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(folder.read("sprits.txt"), edited);

    // It shows the arms 20 pixels to the right; the head covers their upper half, their lower
    // rows show.
    EXPECT_TRUE(onSaved.shows([&](BITMAP* shot) {
        return sample.showsPart(shot, 4, {128, 60}, 16) && !sample.showsPart(shot, 4, {108, 60}, 16);
    })) << "the program never showed the arms at (128, 60)";
}

TEST_F(EditorInWindow, APartMadeFromASheetCellGoesIntoSprite1AndTheProgramDrawsIt) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const std::string oldCatalogue = folder.read("charparts.txt");
    // Choose the head in the palette (second row, first column), so the sheet view shows its sheet
    // with its grid of 32x32, then switch to the sheet view.
    click({900, 250});
    key("s");
    // The base name for the new parts.
    click({700, 596});
    for (const char* letter : {"m", "a", "r", "k"}) {
        key(letter);
    }
    // Sheet 3 at zoom 2 from its corner: the bottom row's first cell holds only the mask colour,
    // its second the sample's question mark. A drag over both asks about the empty one; skip it.
    drag({canvasX + 32, canvasY + 96}, {canvasX + 96, canvasY + 96});
    key("s");
    // Back on sprite 1, the new part (the one chosen now) goes after its last slot.
    key("s");
    key("a");
    key("ctrl+s");
    const std::string saved = waitForSave(original);
    ASSERT_NE(saved, original) << "nothing was saved";

    const std::string catalogue = folder.read("charparts.txt");
    EXPECT_EQ(catalogue.substr(catalogue.find('\n')),
              oldCatalogue.substr(oldCatalogue.find('\n')) + "mark1\n8,3,1,1,32,32,\n");
    EXPECT_EQ(catalogue.substr(0, 2), "8,");
    // Sprite 1 now ends in part 8, standing where its last slot stood.
    const std::size_t secondLine = saved.find('\n') + 1;
    const std::vector<std::string> record =
        tokens(saved.substr(secondLine, saved.find('\n', secondLine) - secondLine));
    ASSERT_GE(record.size(), 8u) << saved;
    EXPECT_EQ(record[4], "5") << saved;
    EXPECT_EQ(std::vector<std::string>(record.end() - 3, record.end()),
              (std::vector<std::string>{"8", "0", "0"}))
        << saved;

    // The head stands at (108, 24); the new part is drawn over it from cell (1, 1) of sheet 3.
    EXPECT_TRUE(programShows([&](BITMAP* shot) {
        return sample.showsCell(shot, 3, 32, 32, 32, 32, {108, 24}, 0);
    })) << "the program never drew the new part's cell at (108, 24)";
}

// Sheet 3 of the sample is 160x64, shown at zoom 2 from its corner: 320x128 pixels of the view.
TEST_F(EditorInWindow, ASheetClickPointsThePartAtItsOwnCellUnderThePointerAndNothingOutsideThePicture) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const std::string oldCatalogue = folder.read("charparts.txt");
    ASSERT_NE(oldCatalogue.find("\narms\n4,3,3,0,32,32,\n"), std::string::npos) << oldCatalogue;
    // The arms (32x32) chosen in the palette, the sheet view, and a grid of 16x16 typed.
    click({970, 250});
    key("s");
    for (const Point field : {Point{818, 597}, Point{880, 597}}) {
        click(field);
        EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", "16"}));
        key("Return");
    }
    // Clicks beside the picture and below it only give the view the keys.
    for (const Point outside :
         {Point{canvasX + 320 + 254, canvasY + 60}, Point{canvasX + 100, canvasY + 200}}) {
        click(outside);
    }
    EXPECT_EQ(windowTitle().find('*'), std::string::npos) << "a click outside the picture edited";
    // Sheet pixel (40, 24) lies in the arms' cell of column 1, row 0 of their own size.
    click({canvasX + 80, canvasY + 48});
    key("ctrl+s");
    const auto deadline = std::chrono::steady_clock::now() + saveBound;
    while (folder.read("charparts.txt") == oldCatalogue && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    const std::string saved = folder.read("charparts.txt");
    std::string expected = oldCatalogue;
    expected.replace(expected.find("4,3,3,0,32,32,"), 14, "4,3,1,0,32,32,");
    EXPECT_EQ(saved, expected);
}

TEST_F(EditorInWindow, PartNamesOfAnyLengthGoThroughTheNameFieldWhole) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const std::string longName = "head_with_a_name_of_forty_characters_xyz";
    ASSERT_EQ(longName.size(), 40u);
    // Clicks the part field at `at`, empties it and types `text`, then Enter applies the part.
    const auto typeInto = [&](Point at, const std::string& text) {
        click(at);
        key("End");
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(shownEditor().xdotool({"key", "BackSpace"}));
        }
        EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", text}));
        key("Return");
    };
    const Point nameField{612, 526};
    const Point rowField{852, 542};
    const Point head{900, 250};
    const Point legs{880, 190};
    // The head gets the long name; legs_standing, longer than the field is wide, only a new row.
    click(head);
    typeInto(nameField, longName);
    click(legs);
    typeInto(rowField, "1");
    // Chosen again, the head's fields are filled from the document: its row changes, its name
    // goes through the field a second time.
    click(head);
    typeInto(rowField, "1");
    const std::string before = folder.read("charparts.txt");
    key("ctrl+s");
    const auto deadline = std::chrono::steady_clock::now() + saveBound;
    while (folder.read("charparts.txt") == before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    const std::string saved = folder.read("charparts.txt");
    EXPECT_NE(saved.find("\nlegs_standing\n1,3,0,1,32,32,\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n" + longName + "\n3,3,2,1,32,32,\n"), std::string::npos) << saved;
}

TEST_F(EditorInWindow, AValueTypedIntoAFieldIsAppliedWhenTheFieldIsLeft) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    // Slot 2 of sprite 1 (the arms, part 4) chosen by a click; its part field gets the focus, which
    // selects its text, so typing 2 makes it 2 (not 42 or 24); a click on the empty canvas leaves
    // the field.
    click({canvasX + 140, canvasY + 100});
    click({920, 40});
    key("2");
    click({canvasX + 560, canvasY + 420});
    key("ctrl+s");
    const std::string saved = waitForSave(original);
    ASSERT_NE(saved, original) << "the typed value was dropped";
    const std::vector<std::string> before = tokens(original);
    std::vector<std::string> after = tokens(saved);
    ASSERT_EQ(before.size(), after.size()) << saved;
    // The count, then the id, three header values, the part count and the triples of record 1.
    const std::size_t slot2Part = 1 + 5 + 3 * 2;
    EXPECT_EQ(after[slot2Part], "2") << saved;
    after[slot2Part] = before[slot2Part];
    EXPECT_EQ(after, before) << "only that part id changed";
}

TEST_F(EditorInWindow, AFileChangedByAnotherProgramIsOverwrittenOnlyWhenTheUserSaysSo) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    drag({canvasX + 140, canvasY + 100}, {canvasX + 160, canvasY + 100});
    // Another program rewrites the sprite list after the editor opened it.
    const std::string outside = "1,\n42,0,32,32,1,1,0,0,\n";
    folder.write("sprits.txt", outside);
    key("ctrl+s");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(folder.read("sprits.txt"), outside) << "saved over the outside change without asking";
    // The question's first button, Overwrite, has the focus.
    key("Return");
    const std::string saved = waitForSave(outside);
    ASSERT_NE(saved, outside) << "Overwrite did not save";
    EXPECT_EQ(tokens(saved).size(), tokens(original).size()) << "the editor's records, not the outside ones";
}

TEST_F(EditorInWindow, AWrongCommandLineEndsWithStatusTwoAndTheHelpWithZero) {
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {{{"--colour"}, 2}, {{"a", "b"}, 2}, {{"--help"}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        std::vector<std::string> command{editor.string()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        ChildProcess::Options options;
        options.outputFile = folder.root() / "editor-output.txt";
        EXPECT_EQ(test::runCommand(command, options, 10s), c.status)
            << test::readFile(folder.root() / "editor-output.txt");
        std::filesystem::remove(folder.root() / "editor-output.txt");
    }
}

TEST_F(EditorInWindow, ADatafileTheProgramRefusesEndsWithOneLineAndNothingWritten) {
    struct Case {
        const char* what;
        std::optional<std::size_t> dataLength; // bytes of the sample data.dat kept; none for no file
        const char* message;
    };
    const std::string sampleFile = test::readFile(sampleData / "data.dat");
    const Case cases[] = {
        {"no data.dat", std::nullopt, "partsprite-edit: cannot open "},
        {"truncated data.dat", 12, "partsprite-edit: cannot read "},
    };
    VirtualDisplay server("1024x768x24");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.root() / "data.dat");
        if (c.dataLength) {
            folder.write("data.dat", sampleFile.substr(0, *c.dataLength));
        }
        ChildProcess::Options options;
        options.environment["DISPLAY"] = server.name();
        options.outputFile = folder.root() / "editor-output.txt";
        ChildProcess run({editor.string(), folder.root().string()}, options);
        const std::optional<int> status = run.waitFor(10s);
        ASSERT_TRUE(status) << "still running after 10 s";
        EXPECT_EQ(*status, 1);
        const std::string text = test::readFile(folder.root() / "editor-output.txt");
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
        EXPECT_NE(text.find("data.dat"), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(folder.read("sprits.txt"), original);
        std::filesystem::remove(folder.root() / "editor-output.txt");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.root()), {}),
                  2 + (c.dataLength ? 1 : 0));
    }
}

TEST_F(EditorInWindow, ATwoFrameAnimationMadeInThePanelPlaysIsSavedAndRendersWithItsDelays) {
    startEditor();
    // The panel's box stands at (120, 120).
    constexpr Point nameField{240, 374};
    constexpr Point newButton{160, 394};
    constexpr Point addButton{608, 148};
    constexpr Point ticksField{632, 210};
    constexpr Point playButton{575, 394};
    constexpr Point closeButton{641, 394};
    key("f");
    click(nameField);
    EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", "walk"}));
    click(newButton);
    click(addButton); // sprite 1, selected at start, for the 10 ticks the field starts with
    click(closeButton);
    click({50, 44}); // the sprite list's second row, sprite 2
    key("f");
    click(ticksField);
    key("End");
    key("BackSpace");
    key("BackSpace");
    EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", "20"}));
    click(addButton); // after the chosen frame
    click(playButton);
    // Playing, the canvas shows one pose, then the other: of a few shots over two seconds, the
    // canvas of some differs from that of others.
    std::set<std::uint64_t> canvases;
    for (int i = 0; i < 8; ++i) {
        Bitmap shot(display->screenshot(folder.root()));
        ASSERT_NE(shot, nullptr);
        std::uint64_t sum = 0;
        for (int y = canvasY; y < canvasY + 480; y += 2) {
            for (int x = canvasX; x < canvasX + 640; x += 2) {
                sum = sum * 31 + static_cast<std::uint64_t>(getpixel(shot.get(), x, y));
            }
        }
        canvases.insert(sum);
        std::this_thread::sleep_for(150ms);
    }
    EXPECT_GE(canvases.size(), 2u) << "the canvas never changed while playing";
    key("k");
    key("ctrl+s");
    const auto deadline = std::chrono::steady_clock::now() + saveBound;
    while (!std::filesystem::exists(folder.root() / "animations.txt") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(folder.read("animations.txt"), "1,\nwalk\n2,1,10,2,20,\n")
        << test::readFile(folder.root() / "editor-output.txt");

    ChildProcess::Options options;
    options.outputFile = folder.root() / "tool-output.txt";
    const std::string gif = (folder.root() / "walk.gif").string();
    ASSERT_EQ(test::runCommand(
                  {PARTSPRITE_TOOL, "render", folder.root().string(), "--animation", "walk", "--out", gif},
                  options, 30s),
              0)
        << test::readFile(folder.root() / "tool-output.txt");
    int error = 0;
    GifFileType* decoded = DGifOpenFileName(gif.c_str(), &error);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(DGifSlurp(decoded), GIF_OK);
    std::vector<int> delays;
    for (int i = 0; i < decoded->ImageCount; ++i) {
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(decoded, i, &control);
        delays.push_back(control.DelayTime);
    }
    DGifCloseFile(decoded, &error);
    // 10 and 20 ticks of 1/60 s end at 16.7 and 50 hundredths.
    EXPECT_EQ(delays, (std::vector<int>{17, 33}));
}

// The timeline stands under the sprite list's corner of the window: its strip's thumbnails, 50
// pixels apart, from (18, 526); the first of them is frame 1's middle here.
constexpr Point firstThumbnail{41, 551};
constexpr int thumbnailPitch = 50;

class TimelineInWindow : public EditorInWindow {
protected:
    // The editor on the sample with `animations` as its animations.txt; the timeline shows the first.
    void startWith(const std::string& animations) {
        folder.write("animations.txt", animations);
        startEditor();
    }

    // The frames of the first animation once a save has written animations.txt anew: sprite id and
    // ticks of each, in order.
    std::vector<std::string> savedFrames(const std::string& before) {
        key("ctrl+s");
        const auto deadline = std::chrono::steady_clock::now() + saveBound;
        std::string now = folder.read("animations.txt");
        while (now == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            now = folder.read("animations.txt");
        }
        std::vector<std::string> numbers = tokens(now);
        // The count of animations, the name and the count of frames come first.
        return numbers.size() > 3 ? std::vector<std::string>(numbers.begin() + 3, numbers.end()) : numbers;
    }
};

TEST_F(TimelineInWindow, AThumbnailDraggedToAnotherPlaceMovesItsFrameThereAsOneStep) {
    const std::string walk = "1,\nwalk\n3,1,10,2,20,3,5,\n";
    ASSERT_NO_FATAL_FAILURE(startWith(walk));
    drag(firstThumbnail, {firstThumbnail.x + 2 * thumbnailPitch, firstThumbnail.y});
    EXPECT_EQ(savedFrames(walk), (std::vector<std::string>{"2", "20", "3", "5", "1", "10"}))
        << test::readFile(folder.root() / "editor-output.txt");
    const std::string moved = folder.read("animations.txt");
    key("ctrl+z");
    EXPECT_EQ(savedFrames(moved), (std::vector<std::string>{"1", "10", "2", "20", "3", "5"}));
}

TEST_F(TimelineInWindow, TheSelectedSpriteAndOnePickedBesideTheStripAreAddedAfterTheChosenFrame) {
    const std::string walk = "1,\nwalk\n1,1,10,\n";
    ASSERT_NO_FATAL_FAILURE(startWith(walk));
    click(firstThumbnail); // frame 1, which selects sprite 1 on the canvas
    click({50, 44});       // the sprite list's second row: sprite 2
    key("t");              // after frame 1, for the ticks its field shows
    // The ticks field selects its whole text on a click: typing replaces it.
    click({310, 594});
    EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", "7"}));
    click({480, 558}); // the third row of the sprites to add: sprite 3
    click({500, 642}); // Add picked
    EXPECT_EQ(savedFrames(walk), (std::vector<std::string>{"1", "10", "2", "10", "3", "7"}))
        << test::readFile(folder.root() / "editor-output.txt");
}

TEST_F(TimelineInWindow, PlayShowsTheNextFramesPixelsOnTheCanvasOnceTheFrameBeforeHasLastedItsTicks) {
    // Sprite 1 for 60 ticks (a second), then sprite 3, part 7 alone at the root's corner (100, 100).
    ASSERT_NO_FATAL_FAILURE(startWith("1,\nwalk\n2,1,60,3,600,\n"));
    const Point catCorner{canvasX + 100, canvasY + 100};
    const auto showsCat = [&](BITMAP* shot) { return sample.showsPart(shot, 7, catCorner, 0); };
    Bitmap before(display->screenshot(folder.root()));
    ASSERT_NE(before, nullptr);
    ASSERT_FALSE(showsCat(before.get()));
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_TRUE(shownEditor().xdotool({"key", "k"}));
    Bitmap first(display->screenshot(folder.root()));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(showsCat(first.get())) << "frame 1 lasts a second";
    ASSERT_TRUE(shownEditor().waitForScreen(showsCat, 10s)) << "the canvas never showed frame 2";
    EXPECT_GE(std::chrono::steady_clock::now() - pressed, 900ms)
        << "frame 2 came before frame 1's ticks ran out";
}

TEST_F(TimelineInWindow, ShiftKStopsThePlayingWhereKAloneWouldPauseIt) {
    // Frame 2, the cat, lasts ten seconds: paused on it, the canvas would keep showing it.
    ASSERT_NO_FATAL_FAILURE(startWith("1,\nwalk\n2,1,6,3,600,\n"));
    const Point catCorner{canvasX + 100, canvasY + 100};
    const auto showsCat = [&](BITMAP* shot) { return sample.showsPart(shot, 7, catCorner, 0); };
    key("k");
    ASSERT_TRUE(shownEditor().waitForScreen(showsCat, 10s)) << "the canvas never showed frame 2";
    // The library offers a shortcut letter in either case to the first row of that letter.
    key("shift+k");
    EXPECT_TRUE(shownEditor().waitForScreen([&](BITMAP* shot) { return !showsCat(shot); }, 5s))
        << "Shift+K left frame 2 on the canvas, as a pause does";
}

// The Animations box (F) stands at (120, 120): where its objects are clicked.
namespace animationsBox {
constexpr Point nameField{240, 374};
constexpr Point newButton{160, 394};
constexpr Point renameButton{228, 394};
constexpr Point addButton{608, 148};
constexpr Point ticksField{632, 210};
constexpr Point closeButton{641, 394};
} // namespace animationsBox

// The status line's rows across the bottom of the window.
std::vector<int> statusLinePixels(BITMAP* shot) {
    std::vector<int> pixels;
    for (int y = 746; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            pixels.push_back(getpixel(shot, x, y));
        }
    }
    return pixels;
}

TEST_F(EditorInWindow, WhileTheAnimationsBoxIsOpenTheStatusLineSaysWhatItsLastEditDid) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const auto statusLine = [this] {
        const Bitmap shot(display->screenshot(folder.root()));
        return shot == nullptr ? std::vector<int>{} : statusLinePixels(shot.get());
    };
    const std::vector<int> atStart = statusLine();
    key("f");
    click(animationsBox::nameField);
    EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", "walk"}));
    click(animationsBox::newButton);
    const std::vector<int> made = statusLine();
    EXPECT_TRUE(made != atStart) << "the line kept its words from before the box";
    click(animationsBox::addButton);
    const std::vector<int> added = statusLine();
    EXPECT_TRUE(added != made) << "the line still told the edit before the last";
    // Closed, the box leaves the window drawn anew, the line with the last edit's words.
    click(animationsBox::closeButton);
    EXPECT_TRUE(statusLine() == added) << "the line drawn anew differs from the one the box showed";
    ASSERT_FALSE(added.empty());
}

TEST_F(EditorInWindow, TheAnimationsBoxsFieldsSelectTheirTextOnAClickAndOnCtrlASoThatTypingReplacesIt) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const auto type = [this](const std::string& text) {
        EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", text}));
    };
    key("f");
    click(animationsBox::nameField);
    type("walk");
    click(animationsBox::newButton);
    // The ticks field starts with 10; each frame is sprite 1, selected at start.
    click(animationsBox::ticksField);
    type("8");
    click(animationsBox::addButton);
    // End leaves the selection a click made, at the end of the text; Ctrl+A selects it again.
    click(animationsBox::ticksField);
    key("End");
    key("ctrl+a");
    type("9");
    click(animationsBox::addButton);
    click(animationsBox::nameField);
    type("run");
    click(animationsBox::renameButton);
    click(animationsBox::nameField);
    key("End");
    key("ctrl+a");
    type("jog");
    click(animationsBox::renameButton);
    click(animationsBox::closeButton);
    key("ctrl+s");
    const auto deadline = std::chrono::steady_clock::now() + saveBound;
    while (!std::filesystem::exists(folder.root() / "animations.txt") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(folder.read("animations.txt"), "1,\njog\n2,1,8,1,9,\n");
}

// The sample's sprites 1, 2 and 3 in two animations; the box opens with the first animation chosen
// and the focus on the list of animations, and Tab and Shift+Tab go between the two lists.
TEST_F(EditorInWindow, ArrowKeysInTheAnimationsBoxChooseTheAnimationAndTheFrameWhoseSpriteIsSelected) {
    const std::string animations = "2,\nwalk\n3,1,10,2,20,3,30,\nidle\n1,3,60,\n";
    folder.write("animations.txt", animations);
    ASSERT_NO_FATAL_FAILURE(startEditor());
    key("f");
    // The second frame of walk, through the third, selects sprite 2; then idle, walk and idle
    // again, which keeps the sprite.
    for (const char* name : {"Tab", "Down", "Down", "Up", "shift+Tab", "Down", "Up", "Down"}) {
        key(name);
    }
    // Idle chosen, none of its frames: sprite 2 goes after its last.
    click(animationsBox::addButton);
    click(animationsBox::closeButton);
    key("ctrl+s");
    const auto deadline = std::chrono::steady_clock::now() + saveBound;
    while (folder.read("animations.txt") == animations && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(folder.read("animations.txt"), "2,\nwalk\n3,1,10,2,20,3,30,\nidle\n2,3,60,2,10,\n");
}

// Sprite 1 of the sample: its slots' bounds run from (0, -76) to (72, 64) of its root part's corner,
// which stands at (100, 100), so its feet are at (136, 164) of the program's screen and its middle
// at (136, 94). The mark is a white cross in a ring there.
TEST_F(EditorInWindow, ThePivotMarkDraggedIsOnePointSavedInPivotsTxtAndUndoneWhole) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const auto marked = [this](Point pivot) {
        return shownEditor().waitForScreen(
            [pivot](BITMAP* shot) {
                const int white = makecol(255, 255, 255);
                return getpixel(shot, canvasX + pivot.x + 3, canvasY + pivot.y) == white &&
                       getpixel(shot, canvasX + pivot.x, canvasY + pivot.y - 3) == white;
            },
            10s);
    };
    EXPECT_TRUE(marked({136, 164})) << "no mark at the feet, where a pivot stands until one is set";
    key("c");
    const Point centre{136, 94};
    EXPECT_TRUE(marked(centre)) << "C did not put the pivot at the middle";
    drag({canvasX + centre.x, canvasY + centre.y}, {canvasX + centre.x + 20, canvasY + centre.y + 10});
    EXPECT_TRUE(marked({centre.x + 20, centre.y + 10})) << "the mark did not follow the drag";
    key("ctrl+s");
    const auto saved = [this](const std::string& before) {
        const auto deadline = std::chrono::steady_clock::now() + saveBound;
        while (
            std::chrono::steady_clock::now() < deadline &&
            (!std::filesystem::exists(folder.root() / "pivots.txt") || folder.read("pivots.txt") == before)) {
            std::this_thread::sleep_for(50ms);
        }
        return std::filesystem::exists(folder.root() / "pivots.txt") ? folder.read("pivots.txt")
                                                                     : std::string();
    };
    // The root's corner plus the middle, plus the drag: a point; the slots are as they were.
    const std::string point = saved("");
    EXPECT_EQ(point, "1,\nsprite 1, point 56,4,\n") << test::readFile(folder.root() / "editor-output.txt");
    EXPECT_EQ(folder.read("sprits.txt"), original) << "the drag moved a slot";
    // One undo takes the whole drag back, to the middle that C set.
    key("ctrl+z");
    key("ctrl+s");
    EXPECT_EQ(saved(point), "1,\nsprite 1, center\n");
    EXPECT_TRUE(marked(centre));
}

TEST_F(EditorInWindow, AVariantMadeInTheBoxWithAColourPickedFromTheCanvasIsShownAndSaved) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    // A pixel of sprite 1's face, whose colour the pick takes.
    constexpr Point face{345, 80};
    // Outlines off, so that the shot shows the face's own pixel there.
    key("o");
    Bitmap before(display->screenshot(folder.root()));
    ASSERT_NE(before, nullptr);
    const int faceColour = getpixel(before.get(), face.x, face.y);
    char word[8];
    std::snprintf(word, sizeof word, "#%02x%02x%02x", getr(faceColour), getg(faceColour), getb(faceColour));
    const auto greenPixels = [](BITMAP* shot) {
        int count = 0;
        for (int y = canvasY; y < canvasY + 480; ++y) {
            for (int x = canvasX; x < canvasX + 640; ++x) {
                count += getpixel(shot, x, y) == makecol(0, 255, 0) ? 1 : 0;
            }
        }
        return count;
    };
    ASSERT_EQ(greenPixels(before.get()), 0);
    // The box stands at (100, 110).
    constexpr Point nameField{200, 364};
    constexpr Point newButton{135, 384};
    constexpr Point pickButton{672, 208};
    constexpr Point addColourButton{598, 246};
    constexpr Point closeButton{681, 424};
    key("v");
    click(nameField);
    EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", "green"}));
    click(newButton);
    click(pickButton);
    click(face);
    // The pick opens the box again with the colour taken and the colour to draw it in focused.
    EXPECT_TRUE(shownEditor().xdotool({"type", "--delay", "40", "#00ff00"}));
    click(addColourButton);
    click(closeButton);
    EXPECT_TRUE(shownEditor().waitForScreen([&](BITMAP* shot) { return greenPixels(shot) > 100; }, 10s))
        << "the canvas does not show the face recoloured";
    key("ctrl+s");
    const auto deadline = std::chrono::steady_clock::now() + saveBound;
    while (!std::filesystem::exists(folder.root() / "variants.txt") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(folder.read("variants.txt"), "1,\ngreen\n0,0,\n1,\n" + std::string(word) + " #00ff00\n0,\n")
        << test::readFile(folder.root() / "editor-output.txt");
    // H shows the plain figure again.
    key("h");
    EXPECT_TRUE(shownEditor().waitForScreen([&](BITMAP* shot) { return greenPixels(shot) == 0; }, 10s));
}

} // namespace
} // namespace partsprite
