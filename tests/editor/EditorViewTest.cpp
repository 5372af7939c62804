// The editor's pictures on memory bitmaps: the canvas against the tool's rendering of the same
// sprite, its marks, the palette's layout, and the preview against the program's own demo.
#include "app/Demo.h"
#include "app/SwapPreview.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "editor/CanvasView.h"
#include "editor/PaletteView.h"
#include "editor/SheetView.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "support/MemoryAllegro.h"
#include "support/PauseCounter.h"
#include "tool/SpriteRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace partsprite {
namespace {

using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;
using Point = EditorDocument::Point;

// The folder comes from a build-time macro; each fixture below reads data.dat, charparts.txt and
// sprits.txt from it.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// The fixture loads the sample's datafile, part catalogue and sprite list once per test, so each
// test starts from the files as they are on disk.
class Views : public ::testing::Test {
protected:
    // load_datafile gives null when data.dat cannot be read; the canvas test asserts on that
    // before drawing, the others use data.get() as it is.
    Views() : data(load_datafile((sampleData / "data.dat").c_str())) {
        catalogue.load((sampleData / "charparts.txt").c_str());
        sprites.load((sampleData / "sprits.txt").c_str());
    }

    // A copy of a sample sprite, assembled in place.
    Sprite& assembled(std::int32_t id) {
        // findSprite hands back the list's sprite and assigning it to the value member copies it,
        // so edits made through the returned reference leave the list's own sprite unchanged.
        sprite = sprites.findSprite(id);
        // Each call overwrites the member, so a reference from an earlier call now sees the newer
        // sprite.
        sprite.assembleQuietly(catalogue);
        return sprite;
    }

    // Members are built in declaration order, so pauses exists before data and before the
    // constructor body loads the two text files, and it is destroyed last.
    test::PauseCounter pauses;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    SpritePartList catalogue;
    SpriteList sprites;
    // The one copy that assembled() fills and returns; the canvas test draws this member after
    // calling assembled(2).
    Sprite sprite;
};

TEST_F(Views, TheCanvasShowsTheProgramsPictureZoomedFromItsOrigin) {
    ASSERT_NE(data, nullptr);
    const SpriteRender render(data.get());
    // The tool's render of the same assembled sprite is the reference picture, in the program's
    // 640x480 screen coordinates.
    const Bitmap expected(render.frame(assembled(2)));
    ASSERT_NE(expected, nullptr);
    struct Case {
        int zoom;
        Point origin;
    };
    // The cases cover zoom 1 at the corner, negative origins, and an origin of (600, 450) where
    // most of the canvas lies beyond the program's screen.
    const Case cases[] = {{1, {0, 0}}, {2, {60, 20}}, {3, {-10, -7}}, {8, {100, 100}}, {5, {600, 450}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " from (" + std::to_string(c.origin.x) + ", " +
                     std::to_string(c.origin.y) + ")");
        CanvasView canvas;
        canvas.zoom = c.zoom;
        canvas.origin = c.origin;
        // With outlines off, the canvas should hold only the sprite's own pixels, so any
        // difference from the render counts as an error.
        canvas.outlines = false;
        const Bitmap target(test::makeBitmap(CanvasView::width, CanvasView::height, 0));
        // -1 is passed as the selected slot, where the outline test passes slot 1.
        canvas.draw(target.get(), 0, 0, sprite, -1, catalogue, data.get());
        // What the canvas shows beyond the program's screen.
        const int outside = makecol(40, 40, 48);
        int wrong = 0;
        for (int y = 0; y < CanvasView::height; ++y) {
            for (int x = 0; x < CanvasView::width; ++x) {
                // Each canvas pixel shows the program pixel origin + pixel / zoom; at zoom 3 from
                // (-10, -7), canvas x 5 gives -10 + 1 = -9, off the screen, so the outside colour
                // is expected there.
                const int px = c.origin.x + x / c.zoom;
                const int py = c.origin.y + y / c.zoom;
                const bool inside = px >= 0 && py >= 0 && px < 640 && py < 480;
                const int want = inside ? getpixel(expected.get(), px, py) : outside;
                // Counting mismatches keeps a failing case to one line of output.
                wrong += getpixel(target.get(), x, y) != want ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Views, OutlinesMarkTheSelectedSlotAndMissingParts) {
    Sprite& shown = assembled(1);
    // Slot 2 away from slot 1, which it covers in the sample, and with a part the catalogue lacks.
    shown.setPartId(2, 99);
    shown.setPartXOffset(2, 100);
    // Assembling again makes the slot positions read below follow the new id and offset.
    shown.assembleQuietly(catalogue);
    CanvasView canvas;
    const Bitmap target(test::makeBitmap(CanvasView::width, CanvasView::height, 0));
    // Slot 1 is the selected slot; nothing else sets zoom or origin, so the canvas draws at its
    // defaults.
    canvas.draw(target.get(), 0, 0, shown, 1, catalogue, data.get());
    struct Case {
        const char* what;
        std::size_t slot;
        int colour;
    };
    const Case cases[] = {
        {"the selected slot", 1, makecol(255, 255, 0)},
        {"a slot whose part the catalogue lacks", 2, makecol(255, 60, 60)},
        {"any other slot", 0, makecol(0, 200, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading at the part's own coordinates relies on a fresh CanvasView mapping program pixel
        // (x, y) to canvas pixel (x, y).
        SpritePart& part = *shown.getPart(c.slot);
        // The left edge, below the slot number drawn in its corner.
        EXPECT_EQ(getpixel(target.get(), part.getX(), part.getY() + 40), c.colour);
    }
}

TEST_F(Views, CanvasAndProgramPixelsConvertBothWays) {
    CanvasView canvas;
    canvas.zoom = 3;
    canvas.origin = {10, 20};
    struct Case {
        Point canvasPixel;
        Point programPixel;
    };
    // The expected values show flooring: at zoom 3 from (10, 20), canvas (3, 5) gives (11, 21),
    // canvas (-1, -3) gives (9, 19) and canvas (-4, 0) gives 10 + floor(-4 / 3) = 8; truncating
    // division would give 10 and 9.
    const Case cases[] = {
        {{0, 0}, {10, 20}}, {{2, 2}, {10, 20}}, {{3, 5}, {11, 21}}, {{-1, -3}, {9, 19}}, {{-4, 0}, {8, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.canvasPixel.x) + ", " + std::to_string(c.canvasPixel.y));
        EXPECT_EQ(canvas.toProgram(c.canvasPixel.x, c.canvasPixel.y), c.programPixel);
        // toCanvas may return any canvas pixel inside the zoomed program pixel, so the check is a
        // round trip, not an exact corner.
        const Point corner = canvas.toCanvas(c.programPixel);
        EXPECT_EQ(canvas.toProgram(corner.x, corner.y), c.programPixel);
    }
    // Zooming keeps the program pixel under the pointer.
    const Point held = canvas.toProgram(300, 200);
    // The step is added to the zoom, 3 + 2 = 5, and the origin moves so the pixel under (300, 200)
    // stays put.
    canvas.zoomBy(2, 300, 200);
    EXPECT_EQ(canvas.zoom, 5);
    EXPECT_EQ(canvas.toProgram(300, 200), held);
    // Steps past either limit are clamped, not refused.
    canvas.zoomBy(10, 0, 0);
    EXPECT_EQ(canvas.zoom, CanvasView::maxZoom);
    canvas.zoomBy(-10, 0, 0);
    EXPECT_EQ(canvas.zoom, CanvasView::minZoom);
}

TEST(PaletteHover, ThePartUnderThePointerIsNamedWholeAndOnlyInsideThePalette) {
    // Five parts in two columns, the third row half in view; one name far longer than a thumbnail.
    std::vector<SpritePart> parts(5);
    const char* const names[] = {"legs", "head_with_a_name_of_forty_characters_xyz", "arms", "torso", "hat"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Ids 10 to 14, so the hover text shows part 10 + index.
        parts[i].setId(static_cast<std::int32_t>(10 + i));
        parts[i].setName(names[i]);
    }
    // Two cells plus 5 spare pixels, so a point in the last 5 columns is inside the palette but
    // beside both cell columns.
    const int w = 2 * PaletteView::cellWidth + 5;
    // Two and a half rows of cells are in view.
    const int h = 2 * PaletteView::cellHeight + PaletteView::cellHeight / 2;
    struct Case {
        const char* what;
        int firstRow;
        int x;
        int y;
        std::optional<std::string> text;
    };
    // Scrolled by a row, the second column of the top row is part index 1*2+1 = 3, the torso; one
    // row lower it is index 5, past the five parts, so nothing is named.
    const Case cases[] = {
        {"the long name whole", 0, PaletteView::cellWidth + 3, 3,
         "part 11 head_with_a_name_of_forty_characters_xyz"},
        {"the third row where it shows", 0, 3, h - 1, "part 14 hat"},
        {"scrolled by a row", 1, PaletteView::cellWidth + 3, 3, "part 13 torso"},
        {"below the palette, over the next row's place", 0, 3, h, std::nullopt},
        {"right of the columns, within the palette", 0, w - 2, 3, std::nullopt},
        {"left of it", 0, -1, 3, std::nullopt},
        {"a cell with no part", 1, PaletteView::cellWidth + 3, PaletteView::cellHeight + 3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaletteView palette;
        palette.firstRow = c.firstRow;
        // Unlike partAt, partUnder takes the height, so y = h, below the last visible pixel, finds
        // nothing even though a row would be there.
        const std::optional<std::size_t> under = palette.partUnder(c.x, c.y, w, h, parts.size());
        // Mapping the index to its hover text, or to nullopt, lets one comparison cover both
        // outcomes.
        EXPECT_EQ(under ? std::optional<std::string>(PaletteView::hoverText(parts[*under])) : std::nullopt,
                  c.text);
    }
}

TEST_F(Views, ThePaletteFindsThePartUnderAPointAndScrollsByRows) {
    PaletteView palette;
    const int w = 2 * PaletteView::cellWidth + 5;
    const int h = 3 * PaletteView::cellHeight;
    struct Case {
        int firstRow;
        int x;
        int y;
        std::optional<std::size_t> part;
    };
    // With ten parts in two columns, the index is (firstRow + row) * 2 + column: scrolled by 2,
    // cell (1, 1) is 3 * 2 + 1 = 7, and scrolled by 4, row 2 gives 12, past the last part.
    const Case cases[] = {
        {0, 1, 1, 0},
        {0, PaletteView::cellWidth + 1, 1, 1},
        {0, 1, PaletteView::cellHeight + 1, 2},
        {2, PaletteView::cellWidth + 1, PaletteView::cellHeight + 1, 7},
        {0, 2 * PaletteView::cellWidth + 1, 1, std::nullopt},
        {4, 1, 2 * PaletteView::cellHeight + 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstRow) + ": " + std::to_string(c.x) + ", " + std::to_string(c.y));
        palette.firstRow = c.firstRow;
        EXPECT_EQ(palette.partAt(c.x, c.y, w, 10), c.part);
    }
    palette.firstRow = 0;
    // Scrolling is clamped so the last row stays in view: 5 rows with 3 visible allow at most
    // firstRow 2.
    palette.scroll(100, w, h, 10);
    EXPECT_EQ(palette.firstRow, 2) << "ten parts in two columns are five rows, three in view";
    palette.scroll(-100, w, h, 10);
    EXPECT_EQ(palette.firstRow, 0);
    // Part 9 sits in row 4, and firstRow 2 is the least that brings it into a view of three rows.
    palette.reveal(9, w, h);
    EXPECT_EQ(palette.firstRow, 2);

    // Drawing costs only the rows in view: a palette of the sample's parts draws each cell.
    std::vector<SpritePart> parts;
    // The catalogue is walked from newest to oldest, and inserting each part at the front leaves
    // parts in oldest-first order.
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        parts.insert(parts.begin(), node->getPart());
    }
    const Bitmap target(test::makeBitmap(w, h, makecol(1, 2, 3)));
    palette.firstRow = 0;
    palette.draw(target.get(), 0, 0, w, h, parts, data.get());
    // parts[1] fills the second cell of the top row when the palette draws from firstRow 0.
    const SpritePart& torso = parts[1];
    auto* sheet = static_cast<BITMAP*>(data.get()[torso.getSheetIndex()].dat);
    // The thumbnail of part 2 in the second column: its doubled cell scaled down to the thumbnail.
    const int thumbX = PaletteView::cellWidth + (PaletteView::cellWidth - PaletteView::thumbSize) / 2;
    int matching = 0;
    int checked = 0;
    for (int y = 0; y < PaletteView::thumbSize; ++y) {
        for (int x = 0; x < PaletteView::thumbSize; ++x) {
            // x * 64 / thumbSize places the thumbnail pixel in the doubled cell, and / 2 brings it
            // back to a sheet pixel; integer division floors each step.
            const int colour =
                getpixel(sheet, torso.getColumn() * torso.getWidth() + x * 64 / PaletteView::thumbSize / 2,
                         torso.getRow() * torso.getHeight() + y * 64 / PaletteView::thumbSize / 2);
            // Magenta, the mask colour, is skipped because it is not drawn.
            if (colour != makecol(255, 0, 255)) {
                ++checked;
                matching += getpixel(target.get(), thumbX + x, 2 + y) == colour ? 1 : 0;
            }
        }
    }
    EXPECT_GT(checked, 0);
    // At least 90% of the opaque pixels must match, which allows for scaling differences.
    EXPECT_GE(matching * 100, checked * 90);
}

TEST_F(Views, TheSheetViewFindsTheCellUnderAPointAtEveryZoom) {
    struct Case {
        int zoom;
        EditorDocument::Point origin;
        int cellWidth;
        int cellHeight;
        EditorDocument::Point viewPixel;
        EditorDocument::Cell cell;
    };
    // Cells follow floor((origin + pixel / zoom) / cell size): zoom 3 from (10, 0) with 16x8 cells
    // turns (18, 24) into sheet (16, 8), cell (1, 1); at zoom 5 from x -20, cell width 10 gives
    // column -2; and pixel (-1, -1) at zoom 4 gives cell (-1, -1).
    const Case cases[] = {
        {1, {0, 0}, 32, 32, {31, 31}, {0, 0}},   {1, {0, 0}, 32, 32, {32, 0}, {1, 0}},
        {2, {0, 0}, 32, 32, {63, 64}, {0, 1}},   {2, {0, 0}, 32, 32, {64, 63}, {1, 0}},
        {3, {10, 0}, 16, 8, {18, 24}, {1, 1}},   {8, {100, 50}, 32, 16, {7, 7}, {3, 3}},
        {4, {0, 0}, 32, 32, {-1, -1}, {-1, -1}}, {5, {-20, 0}, 10, 10, {0, 0}, {-2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + ", view pixel (" + std::to_string(c.viewPixel.x) +
                     ", " + std::to_string(c.viewPixel.y) + ")");
        SheetView view;
        view.zoom = c.zoom;
        view.origin = c.origin;
        view.cellWidth = c.cellWidth;
        view.cellHeight = c.cellHeight;
        EXPECT_EQ(view.cellAt(c.viewPixel.x, c.viewPixel.y), c.cell);
    }
}

// Sheet 3 of the sample is 160x64, sheet 1 (the hat) 32x16; the background, entry 0, is no sheet.
TEST_F(Views, OnlyCellsWhollyWithinTheSheetsPictureMayBeEdited) {
    using Cells = std::vector<EditorDocument::Cell>;
    struct Case {
        const char* what;
        int sheet;
        Cells cells;
        int cellWidth;
        int cellHeight;
        const char* refusal; // the start of the reason; empty for none
    };
    // Sheet 3 is 160 pixels wide, so 32-pixel cell 4 covers x 128 to 159 and fits, while in the
    // drag, cells 5 and 6 start at 160 and 192, giving 2 of the 3; 65535 * 65535 is more than
    // 2147483647, the largest 32-bit int.
    const Case cases[] = {
        {"the last cell of the sheet", 3, {{4, 1}}, 32, 32, ""},
        {"every cell of a drag inside", 3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 32, 32, ""},
        {"cells of a finer grid", 3, {{9, 3}}, 16, 16, ""},
        {"a click right of the picture",
         3,
         {{15, 0}},
         16,
         16,
         "that is outside the picture of sheet 3 (160x64"},
        {"a click below the picture", 3, {{0, 2}}, 32, 32, "that is outside the picture of sheet 3"},
        {"a click left of the picture", 3, {{-1, 0}}, 32, 32, "that is outside the picture of sheet 3"},
        {"a cell reaching past the edge", 1, {{0, 0}}, 32, 32, "the 32x32 cell there reaches past the edge"},
        {"a drag running off the picture", 3, {{4, 0}, {5, 0}, {6, 0}}, 32, 32, "2 of the 3 cells of 32x32"},
        {"a cell so far out an int would wrap", 3, {{65535, 0}}, 65535, 1, "that is outside the picture"},
        {"the background", 0, {{0, 0}}, 32, 32, "data.dat holds no sheet 0"},
        {"past the last entry", 9, {{0, 0}}, 32, 32, "data.dat holds no sheet 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetView view;
        view.sheet = c.sheet;
        // outsidePicture returns an empty string when every cell may be edited, and otherwise the
        // reason for refusing.
        const std::string refusal = view.outsidePicture(c.cells, c.cellWidth, c.cellHeight, data.get());
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(refusal, "");
        } else {
            // An rfind from position 0 that returns 0 is a starts-with test.
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
            // Every refusal also has to say that nothing changed.
            EXPECT_NE(refusal.find("nothing changed"), std::string::npos) << refusal;
        }
    }
}

// A click re-points a part at the cell of its own size under the pointer, whatever grid is typed:
// the column and row it is saved with count cells of its size.
TEST_F(Views, TheCellOfAPartsOwnSizeUnderThePointerIgnoresTheGrid) {
    struct Case {
        int zoom;
        EditorDocument::Point origin;
        int gridWidth;
        int gridHeight;
        EditorDocument::Point viewPixel;
        int partWidth;
        int partHeight;
        EditorDocument::Cell cell;
    };
    // The grid arguments never match the part, so only the part's size decides: zoom 3 from (10,
    // 5) turns (30, 30) into sheet (20, 15), which is cell (1, 1) of 20x10; zoom 4 from x -8 gives
    // column floor(-8 / 32) = -1.
    const Case cases[] = {
        {2, {0, 0}, 16, 16, {80, 48}, 32, 32, {1, 0}}, // sheet pixel (40, 24)
        {2, {0, 0}, 32, 32, {80, 48}, 16, 8, {2, 3}},  {1, {0, 0}, 16, 16, {63, 64}, 32, 32, {1, 2}},
        {3, {10, 5}, 7, 9, {30, 30}, 20, 10, {1, 1}},  {4, {-8, 0}, 16, 16, {0, 0}, 32, 32, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view pixel (" + std::to_string(c.viewPixel.x) + ", " + std::to_string(c.viewPixel.y) +
                     ") at zoom " + std::to_string(c.zoom));
        SheetView view;
        view.zoom = c.zoom;
        view.origin = c.origin;
        view.cellWidth = c.gridWidth;
        view.cellHeight = c.gridHeight;
        // This overload takes the part's size and leaves the typed grid alone.
        EXPECT_EQ(view.cellAt(c.viewPixel.x, c.viewPixel.y, c.partWidth, c.partHeight), c.cell);
    }
}

TEST_F(Views, TheWheelZoomsTheSheetTowardsThePointer) {
    struct Case {
        int zoom;
        EditorDocument::Point origin;
        int steps;
        EditorDocument::Point pointer;
        int zoomAfter;
    };
    // The maxZoom case and the -5 case check clamping: the first stays at maxZoom, the second
    // stops at 1, and in both the pixel under the pointer must still stay put.
    const Case cases[] = {
        {2, {0, 0}, 1, {300, 200}, 3}, {3, {40, 17}, -1, {7, 450}, 2},
        {1, {-5, 9}, 4, {639, 0}, 5},  {SheetView::maxZoom, {10, 10}, 1, {100, 100}, SheetView::maxZoom},
        {2, {0, 0}, -5, {33, 33}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " by " + std::to_string(c.steps));
        SheetView view;
        view.zoom = c.zoom;
        view.origin = c.origin;
        // The sheet pixel under the pointer is taken before zooming so it can be compared after.
        const EditorDocument::Point under = view.toSheet(c.pointer.x, c.pointer.y);
        view.zoomBy(c.steps, c.pointer.x, c.pointer.y);
        EXPECT_EQ(view.zoom, c.zoomAfter);
        EXPECT_EQ(view.toSheet(c.pointer.x, c.pointer.y), under) << "the pixel under the pointer stays";
    }
}

TEST_F(Views, TheSheetViewShowsTheSheetAndOutlinesOnlyItsOwnParts) {
    SheetView view;
    view.sheet = 3;
    view.zoom = 2;
    std::vector<SpritePart> parts;
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        parts.insert(parts.begin(), node->getPart());
    }
    const Bitmap target(test::makeBitmap(SheetView::width, SheetView::height, 0));
    // Parts of any sheet are passed; the last argument, 1, is the chosen part, drawn in the chosen
    // colour.
    view.draw(target.get(), 0, 0, data.get(), parts, 1);
    auto* sheet = static_cast<BITMAP*>(data.get()[3].dat);
    // Inside the cells, away from outlines, grid and labels, the sheet at twice its size.
    int wrong = 0;
    int checked = 0;
    // Starting at y 20 skips the labels, and keeping 3 pixels clear of each edge of every 64-pixel
    // doubled cell keeps grid lines and outlines out of the comparison.
    for (int y = 20; y < 2 * sheet->h; ++y) {
        for (int x = 0; x < 2 * sheet->w; ++x) {
            const int colour = getpixel(sheet, x / 2, y / 2);
            if (colour != makecol(255, 0, 255) && x % 64 > 2 && x % 64 < 61 && y % 64 > 2 && y % 64 < 61) {
                ++checked;
                wrong += getpixel(target.get(), x, y) != colour ? 1 : 0;
            }
        }
    }
    // More than 1000 checked pixels shows the loop compared real picture rather than passing on an
    // empty set.
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(wrong, 0);
    struct Case {
        const char* what;
        int x;
        int y;
        int colour;
    };
    // The left edges of the cells of parts 1 (plain) and 2 (chosen), below their labels.
    const Case cases[] = {
        {"a part", 0, 40, makecol(0, 200, 255)},
        {"the chosen part", 64, 40, makecol(255, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(getpixel(target.get(), c.x, c.y), c.colour);
    }
    // 2 * 32 * 5 = 320 is the width of the 160-pixel sheet at zoom 2, so x 321 is just right of
    // its last column, where no part's outline may be drawn.
    EXPECT_NE(getpixel(target.get(), 2 * 32 * 5 + 1, 40), makecol(0, 200, 255))
        << "beyond the sheet's last part";
}

TEST_F(Views, ThePreviewSwapsAsTheProgramsDemoDoes) {
    Demo demo;
    demo.load((sampleData / "charparts.txt").c_str(), (sampleData / "sprits.txt").c_str());
    // Resetting the demo's phase lines its swap timing up with a preview that starts now.
    demo.resetPhase();
    SwapPreview preview;
    preview.start(sprites.findSprite(1), catalogue);
    int swaps = 0;
    for (int tick = 1; tick <= 100; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        demo.logicStep();
        // tick returns true on the ticks where a swap happens, and the count is checked once the
        // loop ends.
        swaps += preview.tick(catalogue) ? 1 : 0;
        // ASSERT stops at the first tick that differs, instead of reporting every later tick.
        Sprite& program = demo.getSprites().findSprite(1);
        Sprite& shown = preview.getSprite();
        ASSERT_EQ(shown.getPartCount(), program.getPartCount());
        for (std::size_t i = 0; i < shown.getPartCount(); ++i) {
            ASSERT_EQ(shown.getPartIds()[i], program.getPartIds()[i]);
            ASSERT_EQ(shown.getPartXOffsets()[i], program.getPartXOffsets()[i]);
            ASSERT_EQ(shown.getPartYOffsets()[i], program.getPartYOffsets()[i]);
            ASSERT_EQ(shown.getPart(i)->getX(), program.getPart(i)->getX());
            ASSERT_EQ(shown.getPart(i)->getY(), program.getPart(i)->getY());
            ASSERT_EQ(shown.getPart(i)->getId(), program.getPart(i)->getId());
        }
        ASSERT_EQ(preview.isSwapped(), demo.isSwapped());
    }
    // The expected count uses integer division, so a period left unfinished at tick 100 adds no
    // swap.
    EXPECT_EQ(swaps, 100 / SwapPreview::ticksPerSwap);
}

} // namespace
} // namespace partsprite
