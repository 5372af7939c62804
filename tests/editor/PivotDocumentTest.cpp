// The pivot edits of the document, read back through the text that a save writes: each of root,
// feet, center and a dragged point one step that undo takes back whole, the record that an edit
// changes, where the pivot stands among the slots, and pivots.txt saved with the other files or
// left alone while no pivot is set.
#include "editor/EditorDocument.h"

#include "editor/CanvasPointer.h"
#include "editor/CanvasView.h"
#include "editor/PivotDrag.h"
#include "scene/Pivot.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

void PrintTo(const EditorDocument::Point& point, std::ostream* out);

namespace {

using Needs = EditorDocument::Needs;
using Point = EditorDocument::Point;
using test::FixtureFolder;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Part 1 is 32x32, part 2 32x16, both drawn at twice that.
const std::string catalogue = "2,\na\n1,3,0,0,32,32,\nb\n2,3,1,0,32,16,\n";
// Sprite 1: the root at (0, 0) of the figure, 64x64, and part 2 at (8, -40), 64x32: the bounds
// are (0, -40) to (72, 64). Sprite 2: part 1 alone. Sprite 3: a slot far above and left of the
// root, past the screen's top-left corner, whose place on the screen wraps.
const std::string sprites = "3,\n1,0,32,32,2,1,0,0,2,8,-40,\n2,0,32,32,1,1,0,0,\n"
                            "3,0,32,32,2,1,0,0,2,-150,-300,\n";

class PivotDocument : public ::testing::Test {
protected:
    EditorDocument& open(const char* pivots) {
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        folder.write("charparts.txt", catalogue);
        folder.write("sprits.txt", sprites);
        std::filesystem::remove(folder.root() / "pivots.txt");
        if (pivots != nullptr) {
            folder.write("pivots.txt", pivots);
        }
        document.emplace(DataFiles::inFolder(folder.root().string()));
        return *document;
    }

    // What a save would write into pivots.txt now.
    std::string pivotsText() const { return document->savedTexts()[3]; }

    FixtureFolder folder;
    test::PauseCounter pauses;
    std::optional<EditorDocument> document;
};

TEST_F(PivotDocument, EachPivotEditIsOneStepThatUndoTakesBackWhole) {
    const std::string opened = "1,\nsprite 2, center\n";
    EditorDocument& doc = open(opened.c_str());
    ASSERT_EQ(pivotsText(), opened);
    doc.selectSprite(0);
    ASSERT_EQ(doc.pivotOf(0), Pivot{}) << "no record of sprite 1: the feet";
    ASSERT_EQ(doc.pivotPoint(0), (Point{36, 64}));
    const auto setTo = [](Pivot pivot) {
        return [pivot](EditorDocument& d) {
            return d.commit(Needs::sprite, [&d, pivot] { return d.pivotEdits().set(pivot); });
        };
    };
    struct Step {
        const char* what;
        std::function<EditorDocument::Outcome(EditorDocument&)> edit;
        const char* text; // pivots.txt after it
        Point point;      // where sprite 1's pivot stands after it, from the root's corner
    };
    const Step steps[] = {
        {"root, added after the other record",
         setTo(Pivot{Pivot::Mode::root}),
         "2,\nsprite 2, center\nsprite 1, root\n",
         {0, 0}},
        {"center, in the record of sprite 1",
         setTo(Pivot{Pivot::Mode::center}),
         "2,\nsprite 2, center\nsprite 1, center\n",
         {36, 12}},
        // Three moves of one drag from the centre: one step, the last move's point.
        {"a drag of the mark",
         [](EditorDocument& d) {
             PivotDrag drag(d);
             EXPECT_TRUE(drag.isActive());
             drag.moveTo(5, 3);
             drag.moveTo(-100, 7);
             return drag.moveTo(10, -4);
         },
         "2,\nsprite 2, center\nsprite 1, point 46,8,\n",
         {46, 8}},
        {"feet", setTo(Pivot{Pivot::Mode::feet}), "2,\nsprite 2, center\nsprite 1, feet\n", {36, 64}},
        {"a point past the range is kept to it",
         setTo(Pivot{Pivot::Mode::point, 40000, -40000}),
         "2,\nsprite 2, center\nsprite 1, point 32767,-32768,\n",
         {32767, -32768}},
    };
    std::vector<std::string> before{opened};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(step.edit(doc).changed);
        EXPECT_EQ(pivotsText(), step.text);
        EXPECT_EQ(doc.pivotPoint(0), step.point);
        // One undo takes the whole edit back, one redo brings it again.
        ASSERT_TRUE(doc.undo());
        EXPECT_EQ(pivotsText(), before.back());
        ASSERT_TRUE(doc.redo());
        EXPECT_EQ(pivotsText(), step.text);
        before.emplace_back(step.text);
    }
    const std::uint64_t revision = doc.getRevision();
    EXPECT_FALSE(setTo(Pivot{Pivot::Mode::point, 32767, -32768})(doc).changed) << "the pivot it has";
    EXPECT_EQ(doc.getRevision(), revision);
    while (doc.undo()) {
    }
    EXPECT_EQ(pivotsText(), opened);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.pivotOf(1), Pivot{Pivot::Mode::center}) << "sprite 2's record, untouched";
}

TEST_F(PivotDocument, TheLastRecordOfTheIdIsChangedAndItsLastUsableOneShown) {
    const std::string opened = "3,\nsprite 1, root\nsprite 1, top\nanimation walk center\n";
    EditorDocument& doc = open(opened.c_str());
    EXPECT_EQ(doc.pivotOf(0), Pivot{Pivot::Mode::root}) << "'top' is no mode: the record before it";
    doc.selectSprite(0);
    EXPECT_TRUE(doc.commit(doc.pivotEdits().set(Pivot{Pivot::Mode::center})).changed);
    EXPECT_EQ(pivotsText(), "3,\nsprite 1, root\nsprite 1, center\nanimation walk center\n");
    EXPECT_EQ(doc.pivotOf(0), Pivot{Pivot::Mode::center});
    EXPECT_FALSE(doc.commit(Needs::sprite, [] { return ProposedEdit(); }).changed);
}

TEST_F(PivotDocument, ThePivotStandsAmongTheSlotsWhereverTheScreenWrapsThem) {
    EditorDocument& doc = open("3,\nsprite 1, point -5,7,\nsprite 2, center\nsprite 3, center\n");
    // Sprite 3's bounds: (-150, -300) to (64, 64) from its root at (100, 100) of the screen.
    const struct {
        std::size_t sprite;
        Point point;
        Point place;
    } cases[] = {
        {0, {-5, 7}, {95, 107}},
        {1, {32, 32}, {132, 132}},
        {2, {-43, -118}, {57, -18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        EXPECT_EQ(doc.pivotPoint(c.sprite), c.point);
        EXPECT_EQ(doc.pivotPlace(c.sprite), c.place);
    }
    EXPECT_EQ(doc.pivotPoint(3), std::nullopt) << "no such sprite";
}

TEST_F(PivotDocument, APressOnTheMarkDragsThePivotAndOneBesideItTheSlotUnder) {
    EditorDocument& doc = open(nullptr);
    doc.selectSprite(0);
    CanvasView canvas;
    canvas.zoom = 2;
    canvas.origin = Point{50, 20};
    // The feet stand at (136, 164) of the screen, on the root's bottom edge.
    const Point mark = *doc.pivotPlace(0);
    ASSERT_EQ(mark, (Point{136, 164}));
    const Point middle = canvas.toCanvas(mark);
    {
        CanvasPointer pointer(doc, canvas);
        pointer.press(middle.x + 2 + CanvasView::pivotReach, middle.y + 1, false);
        EXPECT_FALSE(pointer.isDragging()) << "beside the mark, under no slot: the view pans";
        pointer.release();
    }
    {
        CanvasPointer pointer(doc, canvas);
        pointer.press(middle.x + 1, middle.y + 1, false);
        ASSERT_TRUE(pointer.isDragging());
        // At zoom 2 these cross 4 and -10 program pixels from the one pressed.
        EXPECT_TRUE(pointer.moveTo(middle.x + 1 + 7, middle.y + 1 - 20));
        EXPECT_EQ(pointer.describe(), "pivot of sprite 1: point (40, 54)");
        pointer.release();
    }
    EXPECT_EQ(pivotsText(), "1,\nsprite 1, point 40,54,\n");
    EXPECT_EQ(doc.getSelection().slot, -1) << "no slot was taken";
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(pivotsText(), "0,\n");
    // With the outlines off the mark is hidden and cannot be taken.
    canvas.outlines = false;
    CanvasPointer pointer(doc, canvas);
    pointer.press(middle.x + 1, middle.y + 1, false);
    EXPECT_FALSE(pointer.isDragging());
}

TEST_F(PivotDocument, PivotsTxtIsSavedWithTheOtherFilesOnceAPivotIsSet) {
    EditorDocument& doc = open(nullptr);
    EXPECT_TRUE(doc.save().changed);
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "pivots.txt")) << "no pivot: no file";
    doc.selectSprite(1);
    EXPECT_TRUE(doc.commit(doc.pivotEdits().set(Pivot{Pivot::Mode::point, -3, 4})).changed);
    const EditorDocument::Outcome saved = doc.save();
    EXPECT_TRUE(saved.changed) << saved.message;
    EXPECT_EQ(folder.read("pivots.txt"), "1,\nsprite 2, point -3,4,\n");
    // Opened again, the pivot is the one saved.
    EditorDocument& again = open("1,\nsprite 2, point -3,4,\n");
    EXPECT_EQ(again.pivotOf(1), (Pivot{Pivot::Mode::point, -3, 4}));
}

} // namespace
} // namespace partsprite
