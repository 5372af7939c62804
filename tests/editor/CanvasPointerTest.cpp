// How the canvas turns a press, moves and the release, with or without Shift, into the document's
// edits and the view's panning, without a display: Shift moves the slot alone.
#include "editor/CanvasPointer.h"

#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

void PrintTo(const EditorDocument::Point& point, std::ostream* out);

namespace {

using test::FixtureFolder;
using Point = EditorDocument::Point;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Parts of different sizes; sprite 1 chains parts 1, 2, 3 and 4.
const std::string catalogue = "4,\n"
                              "a\n1,3,0,0,32,32,\n"
                              "b\n2,3,1,0,32,32,\n"
                              "c\n3,3,2,0,16,16,\n"
                              "d\n4,3,3,0,8,8,\n";
const std::string chain = "1,\n1,0,32,32,4,1,0,0,2,8,-40,3,10,5,4,-3,20,\n";

class CanvasPointerTest : public ::testing::Test {
protected:
    CanvasPointerTest() {
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        folder.write("charparts.txt", catalogue);
        folder.write("sprits.txt", chain);
        document.emplace(DataFiles::inFolder(folder.root().string()));
    }

    std::vector<Point> places() const {
        std::vector<Point> result;
        for (const EditorDocument::SlotBox& box : document->slotBoxes(0)) {
            result.push_back(box.corner);
        }
        return result;
    }

    // The canvas pixel over program pixel `point` plus (`dx`, `dy`) program pixels.
    Point over(Point point, int dx = 0, int dy = 0) const {
        return canvas.toCanvas(Point{point.x + dx, point.y + dy});
    }

    FixtureFolder folder;
    test::PauseCounter pauses;
    std::optional<EditorDocument> document;
    CanvasView canvas;
};

TEST_F(CanvasPointerTest, ShiftMovesTheSlotAloneAndWithoutItTheSlotsAfterItFollow) {
    struct Case {
        const char* what;
        int zoom;
        bool shift;
        std::vector<Point> expected;
    };
    // Slot 2 stands at (118, 65); the press is inside it, the pointer then moves 6 right, 4 down.
    const Case cases[] = {
        {"Shift: slot 2 alone", 1, true, {{100, 100}, {108, 60}, {124, 69}, {115, 85}}},
        {"no Shift: slot 3 follows", 1, false, {{100, 100}, {108, 60}, {124, 69}, {121, 89}}},
        {"Shift at zoom 3", 3, true, {{100, 100}, {108, 60}, {124, 69}, {115, 85}}},
        {"no Shift at zoom 3", 3, false, {{100, 100}, {108, 60}, {124, 69}, {121, 89}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.zoom = c.zoom;
        canvas.origin = Point{60, 30};
        CanvasPointer pointer(*document, canvas);
        // Inside slot 2 (16x16 at 2x) and outside slot 3's box, which would be on top.
        const Point start = over(Point{120, 67});
        EXPECT_TRUE(pointer.press(start.x, start.y, c.shift).message.empty());
        EXPECT_TRUE(pointer.isDragging());
        EXPECT_EQ(document->getSelection().slot, 2);
        const Point half = over(Point{120, 67}, 3, 2);
        const Point end = over(Point{120, 67}, 6, 4);
        EXPECT_TRUE(pointer.moveTo(half.x, half.y));
        EXPECT_TRUE(pointer.moveTo(end.x, end.y));
        EXPECT_FALSE(pointer.moveTo(end.x, end.y)) << "no move, nothing to redraw";
        EXPECT_NE(pointer.describe().find(c.shift ? "alone" : "after it"), std::string::npos)
            << pointer.describe();
        pointer.release();
        EXPECT_EQ(places(), c.expected);
        EXPECT_EQ(canvas.origin, (Point{60, 30})) << "a drag does not pan";
        // The whole drag is one step.
        EXPECT_TRUE(document->undo());
        EXPECT_FALSE(document->isModified());
    }
}

TEST_F(CanvasPointerTest, APressOnTheRootOrOnNothingPansTheView) {
    struct Case {
        const char* what;
        Point press;
        int selectedSlot;
        bool told;
    };
    const Case cases[] = {
        {"on nothing", {400, 400}, -1, false},
        {"on the root", {101, 101}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.zoom = 2;
        canvas.origin = Point{0, 0};
        CanvasPointer pointer(*document, canvas);
        const Point start = over(c.press);
        EXPECT_EQ(pointer.press(start.x, start.y, false).message.empty(), !c.told);
        EXPECT_FALSE(pointer.isDragging());
        EXPECT_EQ(document->getSelection().slot, c.selectedSlot);
        const Point end = over(c.press, 10, -5);
        EXPECT_TRUE(pointer.moveTo(end.x, end.y));
        pointer.release();
        EXPECT_EQ(canvas.origin, (Point{-10, 5})) << "the picture follows the pointer";
        EXPECT_FALSE(document->isModified());
    }
}

} // namespace
} // namespace partsprite
