// The one mapping of the canvas and the sheet view: what lies under a view pixel, where a shown
// pixel lands, zooming towards the pointer and the home view.
#include "editor/ZoomMapping.h"

#include "editor/CanvasView.h"

#include <gtest/gtest.h>

#include <string>

namespace partsprite {
namespace {

using Point = EditorDocument::Point;

// Names a mapping for the traces, for example "3x from 10,20".
std::string name(const ZoomMapping& mapping) {
    return std::to_string(mapping.zoom) + "x from " + std::to_string(mapping.origin.x) + "," +
           std::to_string(mapping.origin.y);
}

// A view pixel shows the origin plus the view coordinate divided by zoom, rounded down. At zoom 3
// from 10,20, the view pixel 2,5 shows 10 + 0, 20 + 1, giving 10,21. The view pixel -1,-3 shows
// 9,19, because -1/3 rounds down to -1. At zoom 4 from -6,2, the view pixel -4,-5 shows -7, 2 - 2,
// giving -7,0.
TEST(ZoomMapping, AViewPixelShowsThePixelWhoseSquareHoldsIt) {
    struct Case {
        ZoomMapping mapping;
        Point view;
        Point shown;
    };
    const Case cases[] = {
        {{1, {0, 0}}, {5, 7}, {5, 7}},
        {{3, {10, 20}}, {0, 0}, {10, 20}},
        {{3, {10, 20}}, {2, 5}, {10, 21}},
        {{3, {10, 20}}, {3, 6}, {11, 22}},
        // Left of and above the corner: the pixel before it, not the corner's own.
        {{3, {10, 20}}, {-1, -3}, {9, 19}},
        {{4, {-6, 2}}, {-4, -5}, {-7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.mapping) + " at " + std::to_string(c.view.x) + "," + std::to_string(c.view.y));
        EXPECT_EQ(c.mapping.toShown(c.view.x, c.view.y), c.shown);
        // toView returns the top-left view pixel of the shown pixel's square. The view point must
        // lie inside the square from corner to corner + zoom.
        const Point corner = c.mapping.toView(c.shown);
        EXPECT_EQ(c.mapping.toShown(corner.x, corner.y), c.shown) << "a pixel's corner shows that pixel";
        EXPECT_LE(corner.x, c.view.x);
        EXPECT_GT(corner.x + c.mapping.zoom, c.view.x);
        EXPECT_LE(corner.y, c.view.y);
        EXPECT_GT(corner.y + c.mapping.zoom, c.view.y);
    }
}

// The new zoom is the old one plus steps, held between 1 and 8: 1 by 7 gives 8, 8 by 1 stays 8, 2
// by -5 gives 1, 5 by -2 gives 3.
TEST(ZoomMapping, ZoomingKeepsThePixelUnderThePointerWithinTheRange) {
    struct Case {
        ZoomMapping before;
        int steps;
        Point pointer;
        int zoomAfter;
    };
    const Case cases[] = {
        {{1, {0, 0}}, 1, {320, 240}, 2},  {{2, {0, 0}}, 3, {301, 199}, 5},   {{5, {40, 17}}, -2, {7, 450}, 3},
        {{1, {-5, 9}}, 7, {639, 479}, 8}, {{8, {10, 10}}, 1, {100, 100}, 8}, {{2, {3, 4}}, -5, {33, 33}, 1},
        {{3, {100, 50}}, 1, {0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.before) + " by " + std::to_string(c.steps));
        // Taken before zooming, so the zoomed mapping must show the same pixel under the same
        // pointer.
        const Point under = c.before.toShown(c.pointer.x, c.pointer.y);
        const ZoomMapping after = c.before.zoomedBy(c.steps, c.pointer.x, c.pointer.y, 1, 8);
        EXPECT_EQ(after.zoom, c.zoomAfter);
        EXPECT_EQ(after.toShown(c.pointer.x, c.pointer.y), under) << "the pixel under the pointer stays";
        const Point corner = after.toView(under);
        EXPECT_GT(corner.x + after.zoom, c.pointer.x) << "and the pointer is over it, not a pixel beside";
        EXPECT_GT(corner.y + after.zoom, c.pointer.y);
    }
}

TEST(ZoomMapping, HomeShowsTheSpriteInTheMiddleAt1x) {
    // At home, view and shown coordinates are equal both at the middle and at the corner.
    const ZoomMapping home = CanvasView::home();
    EXPECT_EQ(home.zoom, 1);
    EXPECT_EQ(home.toShown(CanvasView::width / 2, CanvasView::height / 2),
              (Point{CanvasView::width / 2, CanvasView::height / 2}));
    EXPECT_EQ(home.toShown(0, 0), (Point{0, 0})) << "the program's whole screen, as the program shows it";

    struct Case {
        int zoom;
        Point centre;
        int width;
        int height;
    };
    // The cases include odd sizes (641 by 481), a centre at 0,0 and a negative centre, so halving
    // the size and placing the origin must hold for each of them.
    const Case cases[] = {
        {1, {320, 240}, 640, 480}, {2, {320, 240}, 640, 480}, {3, {0, 0}, 90, 60}, {4, {-17, 25}, 641, 481}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + "x on " + std::to_string(c.centre.x) + "," +
                     std::to_string(c.centre.y));
        const ZoomMapping centred = ZoomMapping::centred(c.zoom, c.centre, c.width, c.height);
        EXPECT_EQ(centred.zoom, c.zoom);
        EXPECT_EQ(centred.toShown(c.width / 2, c.height / 2), c.centre)
            << "the centre under the view's middle";
    }
}

} // namespace
} // namespace partsprite
