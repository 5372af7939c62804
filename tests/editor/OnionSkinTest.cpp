// A playing animation on the canvas by its pixels, the panel drawn on a memory bitmap without a
// window: the frame shown, the frame before it faintly under it with the onion skin, and the
// background where neither is.
#include "editor/CanvasPanel.h"

#include "editor/EditorDocument.h"
#include "editor/PanelBuild.h"
#include "editor/PanelEvents.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PackedDatafile.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// Every root stands at (100, 100), drawn at twice its size: part 1 is a red 32x32 cell, part 2 a
// 64x32 cell whose left half is the mask colour, so that its green shows to the right of where
// part 1 shows, and part 3 a blue 64x32 cell over both. Sprite N holds part N alone.
const std::string catalogue = "3,\nred\n1,1,0,0,32,32,\ngreen\n2,1,1,0,64,32,\nblue\n3,1,0,1,64,32,\n";
const std::string sprites = "3,\n1,0,32,32,1,1,0,0,\n2,0,32,32,1,2,0,0,\n3,0,32,32,1,3,0,0,\n";
// Playing starts at the first frame of the turn, whose frame before is the turn's last: the list's
// last frame forward, its first in reverse (which starts at the last).
const std::string animations = "animations 2,\n7,\n"
                               "redFirst forward\n2,1,10,2,10,\n"
                               "greenFirst forward\n2,2,10,1,10,\n"
                               "redAlone forward\n1,1,10,\n"
                               "redRedGreen forward\n3,1,10,1,10,2,10,\n"
                               "blueOverRed forward\n2,3,10,1,10,\n"
                               "greenRedRed reverse\n3,2,10,1,10,1,10,\n"
                               "redRedGreen ping-pong\n3,1,10,1,10,2,10,\n";

// Inside sprite 1's red, inside sprite 2's green, and on the bare background, away from the
// outlines and slot numbers at the parts' edges.
constexpr int redX = 132;
constexpr int greenX = 196;
constexpr int bareX = 400;
constexpr int probeY = 140;

class OnionSkin : public ::testing::Test {
protected:
    void SetUp() override {
        const Bitmap background(test::makeBitmap(640, 480, ground));
        const Bitmap sheet(test::makeBitmap(128, 64, makecol24(255, 0, 255)));
        rectfill(sheet.get(), 0, 0, 31, 31, red);
        rectfill(sheet.get(), 96, 0, 127, 31, green);
        rectfill(sheet.get(), 0, 32, 63, 63, blue);
        ASSERT_EQ(save_bitmap(art.path("background.bmp").c_str(), background.get(), nullptr), 0);
        ASSERT_EQ(save_bitmap(art.path("sheet.bmp").c_str(), sheet.get(), nullptr), 0);
        const std::string packed =
            test::packDatafile(art, "data.dat", "BMP", {"background.bmp", "sheet.bmp"}, {"-s1"});
        fs::copy_file(packed, folder.path("data.dat"));
        folder.write("charparts.txt", catalogue);
        folder.write("sprits.txt", sprites);
        folder.write("animations.txt", animations);
        data.reset(load_datafile(folder.path("data.dat").c_str()));
        ASSERT_NE(data, nullptr);
        document.emplace(DataFiles::inFolder(folder.root().string()), data.get());
    }

    // The canvas playing animation `index` from its first frame, drawn once onto a fresh bitmap.
    Bitmap drawnPlaying(std::size_t index, bool onionSkin) {
        const PanelEvents events{[](const EditorDocument::Outcome&) {}, [](const std::string&) {}, [] {}};
        CanvasPanel canvas(*document, data.get(), events);
        std::vector<DIALOG> dialog;
        PanelBuild into{dialog,
                        [](int, int, int, const char*, const std::string&) { return std::size_t{0}; }};
        canvas.build(into, {0, 0, CanvasView::width, CanvasView::height});
        canvas.onionSkinOption() = onionSkin;
        document->chooseAnimation(index);
        canvas.togglePlay();
        EXPECT_TRUE(canvas.isPlaying());
        Bitmap target(test::makeBitmap(CanvasView::width, CanvasView::height, makecol24(0, 0, 0)));
        gui_set_screen(target.get());
        // Its procedure itself: the library's object_message would lock the screen, which a
        // program without a display lacks.
        DIALOG& shown = dialog[canvas.canvasObject()];
        shown.proc(MSG_DRAW, &shown, 0);
        gui_set_screen(nullptr);
        return target;
    }

    // Whether `pixel` is `colour` mixed faintly into the background: strictly between the two in
    // every channel, and nearer the background.
    ::testing::AssertionResult faintly(int pixel, int colour) const {
        const int channels[3][3] = {{getr24(pixel), getr24(colour), getr24(ground)},
                                    {getg24(pixel), getg24(colour), getg24(ground)},
                                    {getb24(pixel), getb24(colour), getb24(ground)}};
        for (const auto& [seen, full, bare] : channels) {
            const bool between = (seen - full) * (seen - bare) < 0;
            const bool nearerGround = std::abs(seen - bare) < std::abs(seen - full);
            if (!between || !nearerGround) {
                return ::testing::AssertionFailure() << "a channel of " << seen << " against " << full
                                                     << " of the frame and " << bare << " of the background";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Every channel of each colour differs from the others', so that a mix of two lies strictly
    // between them in all three.
    const int ground = makecol24(20, 30, 40);
    const int red = makecol24(210, 50, 90);
    const int green = makecol24(60, 220, 120);
    const int blue = makecol24(70, 80, 230);

    FixtureFolder art;
    FixtureFolder folder;
    test::PauseCounter pauses;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    std::optional<EditorDocument> document;
};

TEST_F(OnionSkin, TheFrameBeforeShowsFaintlyWhereOnlyItIsAndTheShownFrameWholeOverIt) {
    ASSERT_EQ(document->getAnimations().size(), 7u);
    struct Seen {
        int colour;
        bool faint = false;
    };
    const struct {
        const char* what;
        std::size_t animation;
        bool onionSkin;
        Seen atRed;
        Seen atGreen;
    } cases[] = {
        {"red shown, green before", 0, true, {red}, {green, true}},
        {"green shown, red before, through the green part's masked half", 1, true, {red, true}, {green}},
        {"the onion skin off", 0, false, {red}, {ground}},
        {"the onion skin off, green shown", 1, false, {ground}, {green}},
        {"one frame, its own frame before", 2, true, {red}, {ground}},
        {"the frame before the first is the last, not the next", 3, true, {red}, {green, true}},
        {"the frame shown covers the frame before", 4, true, {blue}, {blue}},
        {"in reverse the last frame shown, the first before it", 5, true, {red}, {green, true}},
        {"ping-pong: the first frame shown, the second before it", 6, true, {red}, {ground}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bitmap drawn = drawnPlaying(c.animation, c.onionSkin);
        for (const auto& [x, seen] : {std::pair{redX, c.atRed}, {greenX, c.atGreen}, {bareX, Seen{ground}}}) {
            SCOPED_TRACE("at x " + std::to_string(x));
            const int pixel = getpixel(drawn.get(), x, probeY);
            if (seen.faint) {
                EXPECT_TRUE(faintly(pixel, seen.colour));
            } else {
                EXPECT_EQ(pixel, seen.colour);
            }
        }
    }
}

} // namespace
} // namespace partsprite
