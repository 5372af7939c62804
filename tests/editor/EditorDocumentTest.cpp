// The editor's document without a window: edits checked by where the slots end up on the
// program's screen (read back through assembly, not worked out here), undo and redo against
// freshly loaded lists, and saves against the files they write.
#include "editor/EditorDocument.h"

#include "data/FolderLock.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "editor/SlotDrag.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

// Lets googletest print a Point as "(x, y)" in failure messages, so a wrong list of places shows
// its coordinates instead of raw bytes.
void PrintTo(const EditorDocument::Point& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

namespace {

using Needs = EditorDocument::Needs;

using test::FixtureFolder;
using Point = EditorDocument::Point;

// Folder holding the sample data.dat that every test copies in; its path comes from the
// PARTSPRITE_SAMPLE_DATA macro, which must be defined when this file is compiled.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Four parts of different sizes, so that a slot's box tells which part stands in it.
const std::string catalogue = "4,\n"
                              "a\n1,3,0,0,32,32,\n"
                              "b\n2,3,1,0,32,32,\n"
                              "c\n3,3,2,0,16,16,\n"
                              "d\n4,3,3,0,8,8,\n";
// Sprite 1: parts 1, 2, 3, 4 each placed from the one before it.
const std::string chain = "2,\n1,0,32,32,4,1,0,0,2,8,-40,3,10,5,4,-3,20,\n2,0,32,32,1,2,0,0,\n";

// Fixture for every test below. Each test has its own fixture folder, and open() may be called
// several times in one test; each call rebuilds the document from the files as they now stand.
class Document : public ::testing::Test {
protected:
    // Opens a folder holding the sample datafile and the given text files.
    EditorDocument& open(const std::string& parts, const std::string& sprites) {
        // overwrite_existing is needed because loops call open() again in the same folder, and a
        // plain copy onto an existing data.dat would fail.
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        folder.write("charparts.txt", parts);
        folder.write("sprits.txt", sprites);
        // emplace destroys the previous document before building the new one, so a reference
        // returned by an earlier open() must not be used after a later call.
        document.emplace(DataFiles::inFolder(folder.root().string()));
        return *document;
    }

    // Top-left corners of the selected sprite's slot boxes, in slot order. The selection's sprite
    // index is dereferenced unchecked, so a sprite must be selected.
    std::vector<Point> places() const {
        std::vector<Point> result;
        for (const EditorDocument::SlotBox& box : document->slotBoxes(*document->getSelection().sprite)) {
            result.push_back(box.corner);
        }
        return result;
    }

    // Part ids of the selected sprite's slots, copied from the sprite's id array so that whole
    // lists compare in one assertion.
    std::vector<std::int32_t> partIds() const {
        const Sprite& sprite = document->getSprites()[*document->getSelection().sprite];
        return {sprite.getPartIds(), sprite.getPartIds() + sprite.getPartCount()};
    }

    FixtureFolder folder;
    // Counts pauses during the test; opening the lists and marking unknown parts are both expected
    // to leave it at zero.
    test::PauseCounter pauses;
    // Optional so that open() can rebuild the document in place and the fixture can exist before
    // any document does.
    std::optional<EditorDocument> document;
};

// After opening, the selection is sprite 0 with no slot (-1) and no part, and nothing counts as
// modified.
TEST_F(Document, OpensAsTheProgramReadsWithoutPausing) {
    EditorDocument& doc = open(catalogue, chain);
    EXPECT_EQ(pauses.pauses(), 0);
    ASSERT_EQ(doc.getParts().size(), 4u);
    EXPECT_EQ(doc.getParts()[0].getName(), "a");
    ASSERT_EQ(doc.getSprites().size(), 2u);
    EXPECT_EQ(doc.getSprites()[0].getId(), 1);
    EXPECT_EQ(doc.getSelection(), (Selection{0, -1, std::nullopt}));
    EXPECT_FALSE(doc.isModified());
    // Root at the catalogue's place, each later slot from the one before it.
    doc.selectSprite(0);
    // Traced from chain: the root stands at (100,100); slot 1 adds (8,-40) to give (108,60); slot
    // 2 adds (10,5) to give (118,65); slot 3 adds (-3,20) to give (115,85).
    EXPECT_EQ(places(), (std::vector<Point>{{100, 100}, {108, 60}, {118, 65}, {115, 85}}));
}

// With only data.dat in the folder, both lists open empty with an empty selection, and the first
// save writes both text files.
TEST_F(Document, MissingTextFilesOpenEmptyAndTheFirstSaveCreatesThem) {
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
    EditorDocument doc(DataFiles::inFolder(folder.root().string()));
    EXPECT_TRUE(doc.getSprites().empty());
    EXPECT_TRUE(doc.getParts().empty());
    EXPECT_EQ(doc.getSelection(), Selection{});
    EXPECT_TRUE(doc.commit(doc.spriteEdits().newSprite()).changed);
    ASSERT_TRUE(doc.save().changed);
    // The new sprite gets id 1, header values 0,32,32 and no slots; the catalogue is written with
    // count 0 even though nothing edited it.
    EXPECT_EQ(folder.read("sprits.txt"), "1,\n1,0,32,32,0,\n");
    EXPECT_EQ(folder.read("charparts.txt"), "0,\n");
}

TEST_F(Document, DragsMoveTheSlotAndEitherTheLaterSlotsOrOnlyItself) {
    struct Case {
        const char* what;
        int slot;
        bool alone;
        int dx;
        int dy;
        std::vector<Point> expected;
    };
    // Chain case: slot 1 goes from (108,60) to (128,60) and slots 2 and 3 shift by the same 20.
    // Alone with (20,-5), slot 1 lands at (128,55) while slot 2 keeps (118,65), so slot 2's offset
    // has to change from (10,5) to (-10,10).
    const Case cases[] = {
        {"the chain follows the middle slot", 1, false, 20, 0, {{100, 100}, {128, 60}, {138, 65}, {135, 85}}},
        {"alone, the next slot stays", 1, true, 20, -5, {{100, 100}, {128, 55}, {118, 65}, {115, 85}}},
        {"alone on the last slot", 3, true, -7, 4, {{100, 100}, {108, 60}, {118, 65}, {108, 89}}},
        {"the last slot with its chain", 3, false, 1, 1, {{100, 100}, {108, 60}, {118, 65}, {116, 86}}},
        {"no move", 2, false, 0, 0, {{100, 100}, {108, 60}, {118, 65}, {115, 85}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, chain);
        SlotDrag drag(doc, c.slot, c.alone);
        ASSERT_TRUE(drag.isActive());
        ASSERT_TRUE(drag.getBegan().message.empty());
        // The drag is shown as it goes, and all its moves are one step.
        drag.moveTo(c.dx / 2, c.dy / 2);
        drag.moveTo(c.dx, c.dy);
        EXPECT_EQ(places(), c.expected);
        EXPECT_EQ(doc.getSelection().slot, c.slot);
        // A drag that ends at (0,0) must not count as an edit; any real move must.
        EXPECT_EQ(doc.isModified(), c.dx != 0 || c.dy != 0);
        if (doc.isModified()) {
            // One undo takes back the whole drag, both moves included, leaving nothing more to
            // undo.
            EXPECT_TRUE(doc.undo());
            EXPECT_FALSE(doc.isModified());
            EXPECT_FALSE(doc.canUndo());
        }
    }
}

TEST_F(Document, OffsetsStayWithinWhatASlotKeeps) {
    // Slots 1 to 3 at x offsets 32760, 0 and -32760.
    const std::string far = "1,\n1,0,32,32,4,1,0,0,2,32760,0,3,0,0,4,-32760,0,\n";
    struct Case {
        const char* what;
        int slot;
        bool alone;
        int dx;
        std::vector<std::int32_t> offsets;
    };
    // Slot offsets stay within signed 16 bits, -32768 to 32767. Dragging slot 1 by 20 can add only
    // 7 (32760 to 32767); dragging slot 3 by -20 can take only 8 (-32760 to -32768). Alone, slot 1
    // gains 7 and slot 2 loses 7 to stay put; alone, slot 2 could gain 20 but slot 3 would then
    // need -32780, so both stop at 8.
    const Case cases[] = {
        {"up to the largest", 1, false, 20, {32760 + 7, 0, -32760}},
        {"down to the smallest", 3, false, -20, {32760, 0, -32768}},
        {"alone, bounded by the slot itself", 1, true, 20, {32767, -7, -32760}},
        // The next slot's opposite move reaches its limit first.
        {"alone, bounded by the next slot", 2, true, 20, {32760, 8, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, far);
        // The temporary SlotDrag is destroyed at the end of this statement, so each case is one
        // drag of a single move.
        SlotDrag(doc, c.slot, c.alone).moveTo(c.dx, 0);
        const Sprite& sprite = doc.getSprites()[0];
        // Offsets of slots 1 to 3; the root's offset is left out of the comparison.
        EXPECT_EQ((std::vector<std::int32_t>(sprite.getPartXOffsets() + 1, sprite.getPartXOffsets() + 4)),
                  c.offsets);
    }
}

// The root cannot be dragged: the drag reports a reason at once and stays inactive, and neither
// its move nor a nudge makes the document modified.
TEST_F(Document, TheRootMovesNothingAndSaysWhy) {
    EditorDocument& doc = open(catalogue, chain);
    SlotDrag root(doc, 0, false);
    EXPECT_FALSE(root.getBegan().message.empty());
    EXPECT_FALSE(root.isActive());
    root.moveTo(30, 30);
    EXPECT_FALSE(doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); }).changed);
    EXPECT_FALSE(doc.isModified());
}

TEST_F(Document, NudgesAndTypedOffsets) {
    EditorDocument& doc = open(catalogue, chain);
    doc.selectSlot(2);
    // Nudges move the slot and the chain after it: slot 2's offset goes from (10,5) to (11,-5), so
    // it stands at (119,55) and slot 3 at (119-3, 55+20) = (116,75).
    EXPECT_TRUE(doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); }).changed);
    EXPECT_TRUE(doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(0, -10); }).changed);
    EXPECT_EQ(places(), (std::vector<Point>{{100, 100}, {108, 60}, {119, 55}, {116, 75}}));
    // setOffsets replaces the offset rather than adding to it: slot 2 stands at (108-4, 60+2) =
    // (104,62).
    EXPECT_TRUE(doc.commit(Needs::slot, [&] { return doc.spriteEdits().setOffsets(-4, 2); }).changed);
    EXPECT_EQ(places()[2], (Point{104, 62}));
    // 32768 and -32769 are one past each end of the 16-bit range; 64-bit arguments let those
    // values reach the check, which must refuse them with a reason and leave the slot where it
    // was.
    for (const auto& [x, y] : {std::pair<std::int64_t, std::int64_t>{32768, 0}, {0, -32769}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        const EditorDocument::Outcome refused =
            doc.commit(Needs::slot, [&] { return doc.spriteEdits().setOffsets(x, y); });
        EXPECT_FALSE(refused.changed);
        EXPECT_FALSE(refused.message.empty());
        EXPECT_EQ(places()[2], (Point{104, 62}));
    }
    // The two nudges of one slot are one step, the typed value another.
    EXPECT_TRUE(doc.undo());
    EXPECT_TRUE(doc.undo());
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(Document, ReorderingKeepsEverySlotWhereItIsExceptANewRoot) {
    struct Case {
        const char* what;
        int slot;
        bool towardsRoot;
        std::vector<std::int32_t> ids;
        std::vector<Point> places;
        int selected;
    };
    // Reordering moves ids but not pictures: after slot 2 goes up, part 3 still stands at (118,65)
    // and part 2 at (108,60), so the offsets of the swapped slots and the one after them are
    // worked out anew. The selection follows the moved slot.
    const Case cases[] = {
        {"a middle slot up", 2, true, {1, 3, 2, 4}, {{100, 100}, {118, 65}, {108, 60}, {115, 85}}, 1},
        {"a middle slot down", 1, false, {1, 3, 2, 4}, {{100, 100}, {118, 65}, {108, 60}, {115, 85}}, 2},
        {"the last slot up", 3, true, {1, 2, 4, 3}, {{100, 100}, {108, 60}, {115, 85}, {118, 65}}, 2},
        // The new root takes the root's place; the old root and the rest stay.
        {"into the root", 1, true, {2, 1, 3, 4}, {{100, 100}, {100, 100}, {118, 65}, {115, 85}}, 0},
        {"out of the root", 0, false, {2, 1, 3, 4}, {{100, 100}, {100, 100}, {118, 65}, {115, 85}}, 1},
    };
    // In both root cases part 2 becomes the root at (100,100) and part 1, the old root, also keeps
    // (100,100).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, chain);
        doc.selectSlot(c.slot);
        EXPECT_TRUE(
            doc.commit(Needs::slot, [&] { return doc.spriteEdits().moveSlot(c.towardsRoot); }).changed);
        EXPECT_EQ(partIds(), c.ids);
        EXPECT_EQ(places(), c.places);
        EXPECT_EQ(doc.getSelection().slot, c.selected);
    }
    // The ends refuse: the root cannot move further towards the root and the last slot cannot move
    // further away.
    EditorDocument& doc = open(catalogue, chain);
    doc.selectSlot(0);
    EXPECT_FALSE(doc.commit(Needs::slot, [&] { return doc.spriteEdits().moveSlot(true); }).changed);
    doc.selectSlot(3);
    EXPECT_FALSE(doc.commit(Needs::slot, [&] { return doc.spriteEdits().moveSlot(false); }).changed);
}

TEST_F(Document, AddingAndRemovingSlotsKeepsTheOthersInPlaceAndTheTenSlotLimit) {
    EditorDocument& doc = open(catalogue, chain);
    doc.selectSlot(1);
    // addSlot inserts after the selected slot 1, so part 4 becomes slot 2 and the selection moves
    // to it.
    EXPECT_TRUE(doc.commit(Needs::sprite, [&] { return doc.spriteEdits().addSlot(4); }).changed);
    EXPECT_EQ(partIds(), (std::vector<std::int32_t>{1, 2, 4, 3, 4}));
    EXPECT_EQ(doc.getSelection().slot, 2);
    // The new slot stands on the one before it, so no later slot moves.
    EXPECT_EQ(places(), (std::vector<Point>{{100, 100}, {108, 60}, {108, 60}, {118, 65}, {115, 85}}));

    doc.selectSlot(1);
    // Removing slot 1 (part 2 at (108,60)): the new slot that stood on it keeps (108,60) through
    // an offset of (8,-40), so the places match the opened sprite's again.
    EXPECT_TRUE(doc.commit(Needs::slot, [&] { return doc.spriteEdits().removeSlot(); }).changed);
    EXPECT_EQ(partIds(), (std::vector<std::int32_t>{1, 4, 3, 4}));
    EXPECT_EQ(places(), (std::vector<Point>{{100, 100}, {108, 60}, {118, 65}, {115, 85}}));

    // With no slot selected, addSlot appends at the end; the loop fills the sprite up to
    // Sprite::maxParts.
    doc.selectSlot(-1);
    while (doc.getSprites()[0].getPartCount() < Sprite::maxParts) {
        ASSERT_TRUE(doc.commit(Needs::sprite, [&] { return doc.spriteEdits().addSlot(2); }).changed);
    }
    // One more is refused with a message naming the limit of 10, the count stays at the limit and
    // the last id is still 2, not the 3 just asked for.
    const EditorDocument::Outcome refused =
        doc.commit(Needs::sprite, [&] { return doc.spriteEdits().addSlot(3); });
    EXPECT_FALSE(refused.changed);
    EXPECT_NE(refused.message.find("10"), std::string::npos);
    EXPECT_EQ(doc.getSprites()[0].getPartCount(), Sprite::maxParts);
    EXPECT_EQ(partIds().back(), 2);

    // Removing the root makes the next slot the root, at the root's place; the rest stay.
    doc.selectSlot(0);
    // Ten places before; after removing the root there are nine, the new root at (100,100) and
    // every other slot where it stood, so after[1..8] must equal before[2..9].
    const std::vector<Point> before = places();
    EXPECT_TRUE(doc.commit(Needs::slot, [&] { return doc.spriteEdits().removeSlot(); }).changed);
    const std::vector<Point> after = places();
    EXPECT_EQ(after[0], (Point{100, 100}));
    EXPECT_TRUE(std::equal(after.begin() + 1, after.end(), before.begin() + 2));
}

TEST_F(Document, PartIdsAndHeaderValuesAreCheckedAndMissingPartsAreMarked) {
    EditorDocument& doc = open(catalogue, chain);
    doc.selectSlot(1);
    // An unknown part id is accepted, not refused, but the outcome's message names 99.
    const EditorDocument::Outcome unknown =
        doc.commit(Needs::slot, [&] { return doc.spriteEdits().setPartId(99); });
    EXPECT_TRUE(unknown.changed);
    EXPECT_NE(unknown.message.find("99"), std::string::npos);
    // The slot with part 99 is drawn as a default box marked unknown; the root with part 1 is
    // known.
    const std::vector<EditorDocument::SlotBox> boxes = doc.slotBoxes(0);
    EXPECT_FALSE(boxes[1].known);
    // The default part the program puts there: 32x32, drawn at 64x64.
    EXPECT_EQ(boxes[1].width, 64);
    EXPECT_TRUE(boxes[0].known);
    EXPECT_EQ(pauses.pauses(), 0);

    struct Case {
        std::int64_t first;
        std::int64_t second;
        std::int64_t third;
        bool accepted;
    };
    // Limits traced from the cases: the first value may not be negative, the second may not exceed
    // 65535, and 2 to the 40th is too large for the third; 0, 65535 and 7 are taken.
    const Case cases[] = {
        {0, 65535, 7, true}, {-1, 0, 0, false}, {0, 65536, 0, false}, {0, 0, 1LL << 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second) + "/" +
                     std::to_string(c.third));
        // Copy of the sprite before the edit, so that a refusal can be shown to have changed
        // nothing in it.
        const Sprite before = doc.getSprites()[0];
        const EditorDocument::Outcome outcome = doc.commit(
            Needs::sprite, [&] { return doc.spriteEdits().setHeaderValues(c.first, c.second, c.third); });
        EXPECT_EQ(outcome.changed, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(doc.getSprites()[0].getHeaderValue2(), c.second);
        } else {
            EXPECT_EQ(doc.getSprites()[0], before);
            EXPECT_FALSE(outcome.message.empty());
        }
    }
}

TEST_F(Document, NewDuplicateAndDeleteSpritesWithTheNextFreeId) {
    EditorDocument& doc = open(catalogue, "2,\n7,0,32,32,0,\n3,0,32,32,1,1,0,0,\n");
    // The next free id is one past the largest: ids 7 and 3 give 8.
    EXPECT_EQ(doc.spriteEdits().nextFreeId(), 8);
    doc.selectSprite(1);
    // The duplicate of sprite index 1 (id 3) goes to the end of the list with id 8, keeps its one
    // slot, and is selected with no slot.
    EXPECT_TRUE(doc.commit(Needs::sprite, [&] { return doc.spriteEdits().duplicate(); }).changed);
    ASSERT_EQ(doc.getSprites().size(), 3u);
    EXPECT_EQ(doc.getSprites()[2].getId(), 8);
    EXPECT_EQ(doc.getSprites()[2].getPartCount(), 1);
    EXPECT_EQ(doc.getSelection(), (Selection{2, -1, std::nullopt}));
    // The new sprite gets 9, since the duplicate's 8 is now in use, and starts with no slots.
    EXPECT_TRUE(doc.commit(doc.spriteEdits().newSprite()).changed);
    EXPECT_EQ(doc.getSprites()[3].getId(), 9);
    EXPECT_EQ(doc.getSprites()[3].getPartCount(), 0);
    doc.selectSprite(0);
    // Removing index 0 (id 7) moves id 3 to the front; the selection stays at index 0.
    EXPECT_TRUE(
        doc.commit(Needs::sprite, [&] { return doc.spriteEdits().remove(doc.animationEdits(), false); })
            .changed);
    EXPECT_EQ(doc.getSprites()[0].getId(), 3);
    EXPECT_EQ(doc.getSelection(), (Selection{0, -1, std::nullopt}));

    // No 32-bit id lies above 2147483647, so the answer here is 2, the first id from 1 that is not
    // in use.
    EditorDocument& largest = open(catalogue, "2,\n2147483647,0,32,32,0,\n1,0,32,32,0,\n");
    EXPECT_EQ(largest.spriteEdits().nextFreeId(), 2);
}

TEST_F(Document, UndoingEverythingGivesTheOpenedListsAndRedoGivesTheEditsBack) {
    EditorDocument& doc = open(catalogue, chain);
    const std::vector<Sprite> opened = doc.getSprites();
    doc.selectSlot(2);
    // First of the eight steps counted below: this nudge, the drag (two moves, one step), the
    // reorder, the added slot, the header values, the duplicate, the new sprite and the removal.
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(3, 3); });
    SlotDrag drag(doc, 1, true);
    drag.moveTo(5, 6);
    drag.moveTo(-9, 12);
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().moveSlot(true); });
    doc.commit(Needs::sprite, [&] { return doc.spriteEdits().addSlot(1); });
    doc.commit(Needs::sprite, [&] { return doc.spriteEdits().setHeaderValues(1, 2, 3); });
    doc.commit(Needs::sprite, [&] { return doc.spriteEdits().duplicate(); });
    doc.commit(doc.spriteEdits().newSprite());
    doc.selectSprite(0);
    doc.commit(Needs::sprite, [&] { return doc.spriteEdits().remove(doc.animationEdits(), false); });
    const std::vector<Sprite> edited = doc.getSprites();
    const Selection editedSelection = doc.getSelection();

    int steps = 0;
    while (doc.undo()) {
        ++steps;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.getSprites(), opened);
    // Equal to the lists as a fresh load gives them.
    SpriteList fresh;
    fresh.load(folder.path("sprits.txt").c_str());
    std::vector<Sprite> loaded;
    for (const SpriteNode* node = fresh.getNewest(); node != nullptr; node = node->older()) {
        loaded.insert(loaded.begin(), node->getSprite());
    }
    EXPECT_EQ(doc.getSprites(), loaded);

    // Redoing every step gives back both the edited sprites and the selection they ended with.
    while (doc.redo()) {
    }
    EXPECT_EQ(doc.getSprites(), edited);
    EXPECT_EQ(doc.getSelection(), editedSelection);
    EXPECT_TRUE(doc.isModified());

    // A new edit after an undo drops the steps that were undone.
    doc.undo();
    doc.commit(doc.spriteEdits().newSprite());
    EXPECT_FALSE(doc.canRedo());
}

TEST_F(Document, SavingWithoutAnEditGivesTheRecordsBackInTheirOrder) {
    struct Case {
        const char* what;
        std::string sprites;
        std::string saved;
    };
    // The second case has CRLF line ends, spaces and two records on one line; the save writes the
    // writer's own layout with the same records in the same order. The catalogue comes back byte
    // for byte in both.
    const Case cases[] = {
        {"the writer's layout, byte for byte", chain, chain},
        {"another layout, the same records in the same order",
         "3,\r\n5, 0, 32, 32, 0,\r\n2,0,32,32,0,  1,0,32,32,0,",
         "3,\n5,0,32,32,0,\n2,0,32,32,0,\n1,0,32,32,0,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, c.sprites);
        ASSERT_TRUE(doc.save().changed);
        EXPECT_EQ(folder.read("sprits.txt"), c.saved);
        EXPECT_EQ(folder.read("charparts.txt"), catalogue);
        EXPECT_FALSE(doc.isModified());
    }
}

TEST_F(Document, DuplicateIdsFindTheSameSpriteAfterASaveAndAReload) {
    // Sprites 0 and 1 share id 4; the loader's lookup of 4 reaches sprite 1 (header value 9),
    // which is what isFound reports for each.
    const std::string twice = "3,\n4,0,32,32,1,1,0,0,\n4,9,32,32,1,2,0,0,\n5,0,32,32,0,\n";
    EditorDocument& doc = open(catalogue, twice);
    EXPECT_FALSE(doc.isFound(0));
    EXPECT_TRUE(doc.isFound(1));
    SpriteList before;
    before.load(folder.path("sprits.txt").c_str());
    const Sprite found = before.findSprite(4);
    doc.selectSprite(2);
    // Editing sprite 2 (id 5) and saving must keep both id-4 records in order, so the same lookup
    // still gets the record with header value 9.
    doc.commit(Needs::sprite, [&] { return doc.spriteEdits().setHeaderValues(1, 1, 1); });
    ASSERT_TRUE(doc.save().changed);
    SpriteList after;
    after.load(folder.path("sprits.txt").c_str());
    EXPECT_EQ(after.findSprite(4), found);
    EXPECT_EQ(after.findSprite(4).getHeaderValue1(), 9);
}

TEST_F(Document, WhatTheLoaderDroppedIsListedUntilTheFirstSave) {
    struct Case {
        const char* what;
        std::string sprites;
        const char* mentioned;
    };
    // What each case drops: a count of 11 where at most 10 are kept, a second record past a count
    // of 1, 70000 kept as its low 16 bits, and a count of 3 with one record, so two more are
    // filled from the values read last.
    const Case cases[] = {
        {"parts past the tenth",
         "1,\n1,0,32,32,11,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0,2,0,0,\n",
         "at most 10"},
        {"text after the last record", "1,\n1,0,32,32,0,\n2,0,32,32,0,\n", "ignores"},
        {"a value cut to 16 bits", "1,\n1,70000,32,32,0,\n", "low 16 bits"},
        {"padding records", "3,\n1,0,32,32,0,\n", "more from the values read last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, c.sprites);
        // The first loss line names the sprite list, and some line gives the reason for this case.
        const std::vector<std::string> losses = doc.unconfirmedLosses();
        ASSERT_FALSE(losses.empty());
        EXPECT_NE(losses.front().find("sprits.txt"), std::string::npos) << losses.front();
        EXPECT_TRUE(std::any_of(losses.begin(), losses.end(), [&](const std::string& line) {
            return line.find(c.mentioned) != std::string::npos;
        })) << losses.front();
        // A save stands for the user's consent to those losses, so the list is empty afterwards.
        ASSERT_TRUE(doc.save().changed);
        EXPECT_TRUE(doc.unconfirmedLosses().empty());
    }
    // A form of the animations this partsprite cannot read loads as none: saving over it would
    // lose them all, so it is listed before the first save as a damaged file is.
    folder.write("animations.txt", "animations 3,\n1,\nwalk forward\n1,1,10,\n");
    // The file is only there for this open; it loads as no animations and gives exactly one loss
    // line, naming animations.txt and a newer partsprite.
    EditorDocument& newer = open(catalogue, chain);
    EXPECT_TRUE(newer.getAnimations().empty());
    const std::vector<std::string> newerLosses = newer.unconfirmedLosses();
    ASSERT_EQ(newerLosses.size(), 1u);
    EXPECT_NE(newerLosses[0].find("animations.txt"), std::string::npos) << newerLosses[0];
    EXPECT_NE(newerLosses[0].find("newer partsprite"), std::string::npos) << newerLosses[0];
    std::filesystem::remove(folder.path("animations.txt"));
    EditorDocument& clean = open(catalogue, chain);
    EXPECT_TRUE(clean.unconfirmedLosses().empty());
    EditorDocument& damagedCatalogue = open("1,\na\n1,3,0,0,70000,32,\n", chain);
    ASSERT_EQ(damagedCatalogue.unconfirmedLosses().size(), 1u);
    EXPECT_NE(damagedCatalogue.unconfirmedLosses()[0].find("charparts.txt:3:"), std::string::npos);
}

TEST_F(Document, AFailedSaveKeepsTheEditsAndTheOldFiles) {
    EditorDocument& doc = open(catalogue, chain);
    doc.selectSlot(1);
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(5, 0); });
    const std::vector<Sprite> edited = doc.getSprites();
    // A folder where the sprite list should be cannot be replaced by a file.
    std::filesystem::remove(folder.path("sprits.txt"));
    std::filesystem::create_directories(folder.root() / "sprits.txt" / "inside");
    // Asked whether to overwrite the outside change, the user said yes.
    const EditorDocument::Outcome failed = doc.save(true);
    EXPECT_FALSE(failed.changed);
    EXPECT_NE(failed.message.find("sprits.txt: it is a folder"), std::string::npos) << failed.message;
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.getSprites(), edited);
    EXPECT_EQ(folder.read("charparts.txt"), catalogue);
    EXPECT_TRUE(std::filesystem::is_directory(folder.root() / "sprits.txt" / "inside"));
    // Three entries means data.dat, charparts.txt and the sprits.txt folder, with nothing else
    // beside them.
    const auto left = std::distance(std::filesystem::directory_iterator(folder.root()), {});
    EXPECT_EQ(left, 3) << "no temporary file is left behind";

    // Once the folder is gone, the same save succeeds with the edits that the failure kept.
    std::filesystem::remove_all(folder.root() / "sprits.txt");
    ASSERT_TRUE(doc.save(true).changed);
    EXPECT_FALSE(doc.isModified());
}

TEST_F(Document, SavingThroughLinksKeepsThemAndALinkToNothingKeepsTheEdits) {
    // The sprite list lives in another folder, linked in; the catalogue is linked twice over.
    const std::filesystem::path repository = folder.root() / "repository";
    std::filesystem::create_directories(repository);
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
    std::ofstream(repository / "list.txt") << chain;
    std::ofstream(repository / "parts.txt") << catalogue;
    std::filesystem::create_symlink(repository / "list.txt", folder.root() / "sprits.txt");
    // The relative target is read from the repository folder, so charparts.txt reaches parts.txt
    // in two hops: itself to current.txt, current.txt to parts.txt.
    std::filesystem::create_symlink("parts.txt", repository / "current.txt");
    std::filesystem::create_symlink(repository / "current.txt", folder.root() / "charparts.txt");
    document.emplace(DataFiles::inFolder(folder.root().string()));
    EditorDocument& doc = *document;
    ASSERT_EQ(doc.getSprites().size(), 2u);
    doc.selectSlot(1);
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
    // The save writes through the links: every link is still a link, list.txt holds the new text
    // seen through sprits.txt, and parts.txt keeps the catalogue unchanged.
    ASSERT_TRUE(doc.save().changed);
    for (const char* name : {"sprits.txt", "charparts.txt"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.root() / name)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(repository / "current.txt"));
    EXPECT_EQ(test::readFile(repository / "parts.txt"), catalogue);
    EXPECT_NE(test::readFile(repository / "list.txt"), chain);
    EXPECT_EQ(test::readFile(repository / "list.txt"), folder.read("sprits.txt"));

    // With list.txt gone the link leads nowhere: the save is refused naming the link, the edits
    // stay and no file is created at the link's target.
    std::filesystem::remove(repository / "list.txt");
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
    const EditorDocument::Outcome refused = doc.save(true);
    EXPECT_FALSE(refused.changed);
    EXPECT_NE(refused.message.find("link"), std::string::npos) << refused.message;
    EXPECT_TRUE(doc.isModified());
    EXPECT_FALSE(std::filesystem::exists(repository / "list.txt"));
}

TEST_F(Document, FindingsSelectTheirSpriteAndSlot) {
    // Part 9 of sprite 2 is not in the catalogue; sprite 3's id repeats sprite 2's.
    EditorDocument& doc = open(catalogue, "3,\n1,0,32,32,1,1,0,0,\n2,0,32,32,2,1,0,0,9,0,0,\n2,0,32,32,0,\n");
    const std::vector<Finding>& findings = doc.getFindings();
    const auto missing = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.message.find("part 9 is not in the catalogue") != std::string::npos;
    });
    ASSERT_NE(missing, findings.end());
    // The unknown part is slot 1 of sprite index 1, so the finding leads there.
    EXPECT_EQ(doc.placeOf(*missing), (Selection{1, 1, std::nullopt}));
    const auto repeated = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.message.find("is given again") != std::string::npos;
    });
    ASSERT_NE(repeated, findings.end());
    // The finding on the repeated id leads to sprite index 1 with no slot.
    EXPECT_EQ(doc.placeOf(*repeated), (Selection{1, -1, std::nullopt}));
    EXPECT_EQ(doc.placeOf(Finding{"data.dat", 0, 0, Finding::Severity::error, "x"}), std::nullopt);
}

// Undoes every step; how many there were.
int undoAll(EditorDocument& doc) {
    // Counts the steps undo takes until it reports none left.
    int steps = 0;
    while (doc.undo()) {
        ++steps;
    }
    return steps;
}

// Merging rules traced in the table: nudges of one slot in a row are one step, another slot or
// another edit between them starts a new step, a drag is one step however many moves it has, and
// two drags or a nudge then a drag are separate.
TEST_F(Document, NudgesOfOneSlotAndTheMovesOfOneDragAreOneStep) {
    struct Case {
        const char* what;
        void (*edits)(EditorDocument&);
        int steps;
    };
    const Case cases[] = {
        {"three nudges of one slot",
         [](EditorDocument& doc) {
             doc.selectSlot(2);
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(0, 10); });
         },
         1},
        {"nudges of two slots",
         [](EditorDocument& doc) {
             doc.selectSlot(2);
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
             doc.selectSlot(1);
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
         },
         2},
        {"a nudge, another edit, a nudge of the same slot",
         [](EditorDocument& doc) {
             doc.selectSlot(2);
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
             doc.commit(Needs::sprite, [&] { return doc.spriteEdits().setHeaderValues(1, 2, 3); });
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
         },
         3},
        {"one drag of many moves",
         [](EditorDocument& doc) {
             SlotDrag drag(doc, 1, false);
             for (int dx = 1; dx <= 5; ++dx) {
                 drag.moveTo(dx, -dx);
             }
         },
         1},
        {"two drags of the same slot",
         [](EditorDocument& doc) {
             SlotDrag(doc, 1, false).moveTo(4, 4);
             SlotDrag(doc, 1, false).moveTo(4, 4);
         },
         2},
        {"a drag after nudges of the same slot",
         [](EditorDocument& doc) {
             doc.selectSlot(1);
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
             SlotDrag(doc, 1, false).moveTo(4, 4);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly opened folder, changes something, and must be taken back
        // in exactly the listed number of undos.
        EditorDocument& doc = open(catalogue, chain);
        const std::vector<Sprite> opened = doc.getSprites();
        c.edits(doc);
        EXPECT_NE(doc.getSprites(), opened);
        EXPECT_EQ(undoAll(doc), c.steps);
        EXPECT_EQ(doc.getSprites(), opened);
        EXPECT_FALSE(doc.isModified());
    }
}

TEST_F(Document, MergedStepsThatComeBackLeaveNothingAndASaveEndsTheMerging) {
    EditorDocument& doc = open(catalogue, chain);
    doc.selectSlot(2);
    // Five right then five left merges into one step that ends where the file began, so the step
    // disappears and nothing counts as modified.
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(5, 0); });
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(-5, 0); });
    EXPECT_FALSE(doc.isModified()) << "there and back is no edit";
    EXPECT_FALSE(doc.canUndo());
    // A drag that returns to its start likewise leaves no step.
    SlotDrag drag(doc, 1, true);
    drag.moveTo(7, 7);
    drag.moveTo(0, 0);
    EXPECT_FALSE(doc.canUndo());

    doc.selectSlot(2);
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
    // The save ends merging: the two nudges after it form a new step, so one undo stops at the
    // saved text instead of going past it.
    ASSERT_TRUE(doc.save().changed);
    const std::string saved = folder.read("sprits.txt");
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
    EXPECT_TRUE(doc.isModified());
    // One undo leads back to what the file holds, not past it.
    EXPECT_TRUE(doc.undo());
    EXPECT_FALSE(doc.isModified());
    // savedTexts()[1] is the sprite list's text; after the undo it equals what the save wrote.
    EXPECT_EQ(doc.savedTexts()[1], saved);
    // The second undo takes back the nudge from before the save, and then the history is empty.
    EXPECT_TRUE(doc.undo());
    EXPECT_FALSE(doc.canUndo());
}

// commit checks what the edit needs before it calls the proposer, and a refusal of either kind
// leaves no undo step.
TEST_F(Document, AnEditIsWorkedOutOnlyOnceWhatItNeedsIsSelectedAndRefusedWithTheReasonOtherwise) {
    struct Case {
        const char* what;
        Needs needs;
        const std::string* sprites;
        int slot;
        bool proposed;
        const char* message;
    };
    const std::string none = "0,\n";
    // With no sprite in the list, an edit needing a slot still asks for a slot; a part edit asks
    // for a part even though slot 1 is selected.
    const Case cases[] = {
        {"a slot, none selected", Needs::slot, &chain, -1, false, "select a slot first"},
        {"a slot, selected", Needs::slot, &chain, 1, true, "proposed"},
        {"a slot, no sprite in the list", Needs::slot, &none, -1, false, "select a slot first"},
        {"a sprite, selected", Needs::sprite, &chain, -1, true, "proposed"},
        {"a sprite, none in the list", Needs::sprite, &none, -1, false, "select a sprite first"},
        {"a part, none chosen", Needs::part, &chain, 1, false, "choose a part first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, *c.sprites);
        doc.selectSlot(c.slot);
        bool asked = false;
        // The proposer always refuses with "proposed", so that message in the outcome shows it was
        // called.
        const EditorDocument::Outcome outcome = doc.commit(c.needs, [&] {
            asked = true;
            return ProposedEdit::refused("proposed");
        });
        EXPECT_EQ(asked, c.proposed) << "the proposers read what it needs";
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_FALSE(doc.canUndo());
    }
}

TEST_F(Document, TheChangeMaskNamesWhatEachKindOfEditChanged) {
    // Short local names for the mask bits used in the table.
    constexpr unsigned records = ChangeMask::records;
    constexpr unsigned parts = ChangeMask::catalogue;
    constexpr unsigned chosen = ChangeMask::selection;
    constexpr unsigned saved = ChangeMask::saved;
    struct Case {
        const char* what;
        void (*edit)(EditorDocument&);
        unsigned changed;
    };
    const Case cases[] = {
        {"another sprite chosen", [](EditorDocument& doc) { doc.selectSprite(1); }, chosen},
        {"the chosen sprite chosen again",
         [](EditorDocument& doc) {
             // Slot cleared and bits taken first, so only choosing sprite 0 again is measured, and
             // choosing what is already chosen raises nothing.
             doc.selectSlot(-1);
             doc.takeChanges();
             doc.selectSprite(0);
         },
         0},
        {"a part chosen", [](EditorDocument& doc) { doc.selectPart(2); }, chosen},
        {"a nudge",
         [](EditorDocument& doc) { doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 1); }); },
         records | saved},
        {"a refused nudge of the root",
         [](EditorDocument& doc) {
             // The root's nudge is refused, and a refused edit raises no bit.
             doc.selectSlot(0);
             doc.takeChanges();
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 1); });
         },
         0},
        {"a slot added, which gets selected",
         [](EditorDocument& doc) { doc.commit(Needs::sprite, [&] { return doc.spriteEdits().addSlot(1); }); },
         records | chosen | saved},
        {"a sprite deleted",
         [](EditorDocument& doc) {
             doc.commit(Needs::sprite, [&] { return doc.spriteEdits().remove(doc.animationEdits(), false); });
         },
         records | chosen | saved},
        {"a part renamed",
         [](EditorDocument& doc) {
             doc.selectPart(0);
             doc.takeChanges();
             doc.commit(Needs::part,
                        [&] { return doc.catalogueEdits().rename(*doc.getSelection().part, "z"); });
         },
         parts | saved},
        {"a part's id, with the sprites",
         [](EditorDocument& doc) {
             doc.selectPart(0);
             doc.takeChanges();
             doc.commit(Needs::part,
                        [&] { return doc.catalogueEdits().changeId(*doc.getSelection().part, 40, true); });
         },
         parts | records | saved},
        {"an undo of a nudge",
         [](EditorDocument& doc) {
             doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 1); });
             doc.takeChanges();
             doc.undo();
         },
         records | saved},
        {"a save", [](EditorDocument& doc) { doc.save(); }, saved | ChangeMask::findings},
        {"the findings made anew", [](EditorDocument& doc) { doc.refreshFindings(); }, ChangeMask::findings},
    };
    // Each case opens afresh, selects slot 1 and takes the pending bits, so the mask below holds
    // only what that case's action changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, chain);
        // A new document reports everything once, so the first view built on it draws all.
        EXPECT_EQ(doc.takeChanges(), ChangeMask{ChangeMask::everything}) << "a view starts with everything";
        doc.selectSlot(1);
        doc.takeChanges();
        c.edit(doc);
        EXPECT_EQ(doc.takeChanges(), ChangeMask{c.changed});
        // takeChanges clears what it returns, so asking again at once gives an empty mask.
        EXPECT_EQ(doc.takeChanges(), ChangeMask{}) << "taken once";
    }
}

TEST_F(Document, AFileChangedOnDiskIsNotOverwrittenWithoutTheQuestion) {
    struct Case {
        const char* what;
        const char* file;
        const char* outside;
    };
    const Case cases[] = {
        {"the sprite list rewritten", "sprits.txt", "1,\n77,0,32,32,0,\n"},
        {"the catalogue rewritten", "charparts.txt", "1,\nz\n9,3,0,0,8,8,\n"},
        {"the sprite list deleted", "sprits.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, chain);
        doc.selectSlot(1);
        doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(3, 0); });
        // The other file, read now, must be left untouched by the refused save.
        const std::string other = c.file == std::string("sprits.txt") ? "charparts.txt" : "sprits.txt";
        const std::string untouched = folder.read(other);
        // A null outside text means the file is deleted instead of rewritten.
        if (c.outside != nullptr) {
            folder.write(c.file, c.outside);
        } else {
            std::filesystem::remove(folder.path(c.file));
        }
        // Only the file changed from outside is named.
        EXPECT_EQ(doc.changedOnDisk(), std::vector<std::string>{folder.path(c.file)});
        const EditorDocument::Outcome refused = doc.save();
        EXPECT_FALSE(refused.changed);
        EXPECT_NE(refused.message.find(folder.path(c.file) + " was changed by another program"),
                  std::string::npos)
            << refused.message;
        // The expectation takes a deleted file to read back as empty; either way the file stays as
        // the other program left it.
        EXPECT_EQ(folder.read(c.file), c.outside != nullptr ? c.outside : "");
        EXPECT_EQ(std::filesystem::exists(folder.path(c.file)), c.outside != nullptr);
        EXPECT_EQ(folder.read(other), untouched);
        EXPECT_TRUE(doc.isModified());

        // Answered "overwrite": the edits go in, and the next outside change is asked about again.
        ASSERT_TRUE(doc.save(true).changed);
        // The forced save writes the edited list, and the disk then counts as what the editor
        // wrote.
        EXPECT_EQ(folder.read("sprits.txt"), doc.savedTexts()[1]);
        EXPECT_TRUE(doc.changedOnDisk().empty());
        // A further outside change after that save is caught again, so the earlier overwrite was
        // not a lasting permission.
        folder.write(c.file, "0,\n");
        EXPECT_FALSE(doc.save().changed);
    }
}

// A save takes the folder's lock from its look for outside changes to its last rename; while the
// tool (or another editor) holds it past the wait, the save writes nothing and keeps the edits.
TEST_F(Document, ASaveWaitsForTheFolderLockAndGivesUpAfterItsBound) {
    EditorDocument& doc = open(catalogue, chain);
    doc.selectSlot(1);
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(3, 0); });
    const std::string parts = folder.read("charparts.txt");
    const std::string sprites = folder.read("sprits.txt");
    // The test takes the folder lock itself with no wait; busy() false means it now holds it.
    std::optional<FolderLock> held(std::in_place, folder.root(), std::chrono::milliseconds(0));
    ASSERT_FALSE(held->busy());
    ::setenv("PARTSPRITE_LOCK_WAIT", "0", 1);
    // With PARTSPRITE_LOCK_WAIT set to 0 the save gives up at once; the variable is removed right
    // after so later saves use their usual wait.
    const EditorDocument::Outcome refused = doc.save(true);
    ::unsetenv("PARTSPRITE_LOCK_WAIT");
    EXPECT_FALSE(refused.changed);
    EXPECT_NE(refused.message.find(folder.root().string() + " is being changed by another program"),
              std::string::npos)
        << refused.message;
    EXPECT_EQ(folder.read("charparts.txt"), parts);
    EXPECT_EQ(folder.read("sprits.txt"), sprites);
    EXPECT_TRUE(doc.isModified());
    // Releasing the lock lets a plain save go through and write the edited list.
    held.reset();
    ASSERT_TRUE(doc.save().changed);
    EXPECT_EQ(folder.read("sprits.txt"), doc.savedTexts()[1]);
    EXPECT_FALSE(doc.isModified());
}

TEST_F(Document, AFileThatAnotherProgramReplacedWithWhatIsNoFileIsNamedWithoutWaitingOnIt) {
    // A pipe with no writer would block the look at the file for ever, /dev/zero never end.
    struct Case {
        const char* what;
        void (*replace)(const std::string& file);
    };
    const Case cases[] = {
        {"a pipe with no writer",
         [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"a link to an endless device",
         [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, chain);
        doc.selectSlot(1);
        doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(3, 0); });
        std::filesystem::remove(folder.path("sprits.txt"));
        // sprits.txt becomes a pipe with no writer or a link to /dev/zero, neither of which a read
        // could finish on.
        c.replace(folder.path("sprits.txt"));
        // The look for outside changes must return and name the file without reading it to the
        // end.
        EXPECT_EQ(doc.changedOnDisk(), std::vector<std::string>{folder.path("sprits.txt")});
        const EditorDocument::Outcome refused = doc.save();
        EXPECT_FALSE(refused.changed);
        EXPECT_NE(refused.message.find(folder.path("sprits.txt") + " was changed by another program"),
                  std::string::npos)
            << refused.message;
        EXPECT_TRUE(doc.isModified());
        // Removed each round so that the next open() finds a plain path to write sprits.txt to.
        std::filesystem::remove(folder.path("sprits.txt"));
    }
}

TEST_F(Document, AReloadTakesTheFilesAsAnotherProgramLeftThem) {
    EditorDocument& doc = open(catalogue, chain);
    doc.selectSlot(1);
    doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(3, 0); });
    folder.write("sprits.txt", "1,\n77,0,32,32,1,1,0,0,\n");
    // The nudge is thrown away: the document takes the single sprite 77 from disk, has no history,
    // sees no outside change and reports everything changed.
    doc.reload();
    ASSERT_EQ(doc.getSprites().size(), 1u);
    EXPECT_EQ(doc.getSprites()[0].getId(), 77);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.changedOnDisk().empty());
    EXPECT_EQ(doc.takeChanges(), ChangeMask{ChangeMask::everything});
}

TEST_F(Document, FindingsFollowEveryEditAndNameTheUsersFiles) {
    // Sprite 2 uses part 9, which the catalogue lacks.
    EditorDocument& doc = open(catalogue, "2,\n1,0,32,32,1,1,0,0,\n2,0,32,32,2,1,0,0,9,0,0,\n");
    const auto mentions = [&doc](const std::string& words) {
        const std::vector<Finding>& findings = doc.getFindings();
        return std::find_if(findings.begin(), findings.end(), [&](const Finding& finding) {
            return finding.message.find(words) != std::string::npos;
        });
    };
    ASSERT_NE(mentions("part 9 is not in the catalogue"), doc.getFindings().end());
    // Findings made when opening are current; choosing another sprite does not make them stale.
    EXPECT_FALSE(doc.areFindingsStale());
    doc.selectSprite(1);
    EXPECT_FALSE(doc.areFindingsStale()) << "a choice is no edit";
    doc.commit(Needs::sprite, [&] { return doc.spriteEdits().remove(doc.animationEdits(), false); });
    // An edit makes them stale until refreshFindings makes them anew, after which the finding on
    // part 9 is gone with its sprite.
    EXPECT_TRUE(doc.areFindingsStale());
    ASSERT_TRUE(doc.refreshFindings());
    EXPECT_FALSE(doc.areFindingsStale());
    EXPECT_EQ(mentions("part 9"), doc.getFindings().end());

    doc.selectSprite(0);
    // Sprite 0 has one slot, so the new part 12 becomes slot 1, and the finding on it names the
    // user's sprits.txt and leads to that slot.
    doc.commit(Needs::sprite, [&] { return doc.spriteEdits().addSlot(12); });
    ASSERT_TRUE(doc.refreshFindings());
    const auto missing = mentions("part 12 is not in the catalogue");
    ASSERT_NE(missing, doc.getFindings().end());
    EXPECT_EQ(missing->file, folder.path("sprits.txt"));
    EXPECT_EQ(doc.placeOf(*missing), (Selection{0, 1, std::nullopt}));
    // The texts were checked beside the files, and nothing of that is left.
    const auto left = std::distance(std::filesystem::directory_iterator(folder.root()), {});
    // Three entries and an unchanged sprits.txt: refreshing the findings neither saves nor leaves
    // any file behind.
    EXPECT_EQ(left, 3);
    EXPECT_EQ(folder.read("sprits.txt"), "2,\n1,0,32,32,1,1,0,0,\n2,0,32,32,2,1,0,0,9,0,0,\n");
}

TEST_F(Document, ATargetReplacedByAFolderAfterOpeningLeavesBothFilesAsTheyWere) {
    for (const char* replaced : {"sprits.txt", "charparts.txt"}) {
        SCOPED_TRACE(replaced);
        EditorDocument& doc = open(catalogue, chain);
        doc.selectSlot(1);
        // Both lists are edited, so the save has both to write.
        doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(3, 0); });
        doc.selectPart(0);
        doc.commit(Needs::part,
                   [&] { return doc.catalogueEdits().rename(*doc.getSelection().part, "renamed"); });
        std::filesystem::remove(folder.path(replaced));
        std::filesystem::create_directories(folder.root() / replaced / "inside");
        // Failing on either file writes neither: the other keeps the text it was opened with, and
        // only the three entries remain.
        const EditorDocument::Outcome failed = doc.save(true);
        EXPECT_FALSE(failed.changed);
        EXPECT_NE(failed.message.find(std::string(replaced) + ": it is a folder"), std::string::npos)
            << failed.message;
        const std::string other = replaced == std::string("sprits.txt") ? "charparts.txt" : "sprits.txt";
        EXPECT_EQ(folder.read(other), other == "sprits.txt" ? chain : catalogue);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.root()), {}), 3);
        EXPECT_TRUE(doc.isModified());
        // The folder is removed so the next round's open() can write the file again.
        std::filesystem::remove_all(folder.root() / replaced);
    }
}

TEST_F(Document, AListNotOnDiskYetIsWarnedAboutByItsOwnNameAndItsStandInIsNeverNamed) {
    struct Case {
        const char* missing;
        const char* present;
        const char* presentText;
    };
    const Case cases[] = {
        {"sprits.txt", "charparts.txt", catalogue.c_str()},
        {"charparts.txt", "sprits.txt", chain.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        FixtureFolder own;
        std::filesystem::copy_file(sampleData / "data.dat", own.root() / "data.dat");
        own.write(c.present, c.presentText);
        EditorDocument doc(DataFiles::inFolder(own.root().string()));
        const DataFiles names = DataFiles::inFolder(own.root().string());
        // Every finding must name one of the four user files, and exactly one must be the warning
        // that the missing list is not on disk yet, naming that list.
        const auto expectOnlyTheUsersFiles = [&] {
            std::size_t warnings = 0;
            for (const Finding& finding : doc.getFindings()) {
                SCOPED_TRACE(finding.file + ": " + finding.message);
                EXPECT_TRUE(finding.file == names.parts || finding.file == names.sprites ||
                            finding.file == names.data || finding.file == names.animations);
                if (finding.message ==
                    "there is no such file yet: the list starts empty and the first save creates it") {
                    EXPECT_EQ(finding.file, own.path(c.missing));
                    ++warnings;
                }
            }
            EXPECT_EQ(warnings, 1u);
        };
        expectOnlyTheUsersFiles();
        // After an edit and new findings, the same must still hold.
        doc.commit(doc.spriteEdits().newSprite());
        ASSERT_TRUE(doc.refreshFindings());
        expectOnlyTheUsersFiles();
    }
}

TEST_F(Document, NothingPlantedAtTheOldTemporaryNamesIsWrittenThrough) {
    // Links at the names the editor once used for its stand-in and its staged files.
    const std::filesystem::path victims = folder.root() / "victims";
    std::filesystem::create_directories(victims);
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
    folder.write("charparts.txt", catalogue);
    // Three link paths: one in the system temporary folder carrying this process's id, and one
    // beside each list with an added suffix.
    const std::vector<std::filesystem::path> planted = {
        std::filesystem::temp_directory_path() / ("partsprite-edit-empty-" + std::to_string(::getpid())),
        folder.root() / "sprits.txt.partsprite-edit",
        folder.root() / "charparts.txt.partsprite-edit",
    };
    for (std::size_t i = 0; i < planted.size(); ++i) {
        const std::filesystem::path victim = victims / std::to_string(i);
        std::ofstream(victim) << "precious " << i;
        // Owner read and write only, so any change of mode made through a link would show below.
        std::filesystem::permissions(victim, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write);
        // Anything already at the path is removed so the link can be made there.
        std::filesystem::remove(planted[i]);
        std::filesystem::create_symlink(victim, planted[i]);
    }
    // No sprits.txt: the check needs a stand-in for it.
    EditorDocument doc(DataFiles::inFolder(folder.root().string()));
    // A new sprite, a save and new findings: the steps that write or check the lists.
    doc.commit(doc.spriteEdits().newSprite());
    ASSERT_TRUE(doc.save().changed);
    ASSERT_TRUE(doc.refreshFindings());
    for (std::size_t i = 0; i < planted.size(); ++i) {
        SCOPED_TRACE(planted[i].string());
        const std::filesystem::path victim = victims / std::to_string(i);
        // Each linked-to file keeps its text and its mode, and each link is still a link.
        EXPECT_EQ(test::readFile(victim), "precious " + std::to_string(i));
        EXPECT_EQ(std::filesystem::status(victim).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_TRUE(std::filesystem::is_symlink(planted[i]));
        std::filesystem::remove(planted[i]);
    }
    // The save wrote sprits.txt as a file of its own, holding the new sprite.
    EXPECT_EQ(folder.read("sprits.txt"), "1,\n1,0,32,32,0,\n");
}

TEST_F(Document, CopiedSlotsKeepTheirChainWherePastedUpToTheTenSlotLimit) {
    // Sprite 3 has nine slots of part 4, each 1 pixel right of the one before it.
    const std::string nine = "3,\n1,0,32,32,4,1,0,0,2,8,-40,3,10,5,4,-3,20,\n2,0,32,32,1,2,0,0,\n"
                             "3,0,32,32,9,4,0,0,4,1,0,4,1,0,4,1,0,4,1,0,4,1,0,4,1,0,4,1,0,4,1,0,\n";
    struct Case {
        const char* what;
        int copiedSlot;
        std::size_t into;
        int afterSlot;
        bool pasted;
        std::vector<std::int32_t> ids;
        std::vector<Point> places;
    };
    // Traced: copying slot 2 takes parts 3 and 4 with offsets (10,5) and (-3,20), pasted after
    // sprite 1's root at (100,100) to give (110,105) and (107,125). Slot 3 alone, after slot 1 at
    // (108,60), lands at (105,80) and the later slots keep their places. With no slot chosen it is
    // appended after the root at (97,120). Nine slots take one more to make ten but not two.
    const Case cases[] = {
        {"the last two slots after another sprite's root",
         2,
         1,
         0,
         true,
         {2, 3, 4},
         {{100, 100}, {110, 105}, {107, 125}}},
        {"one slot into the middle: the later slots stay",
         3,
         0,
         1,
         true,
         {1, 2, 4, 3, 4},
         {{100, 100}, {108, 60}, {105, 80}, {118, 65}, {115, 85}}},
        {"no slot chosen: at the end", 3, 1, -1, true, {2, 4}, {{100, 100}, {97, 120}}},
        {"one slot to make ten", 3, 2, 8, true, {}, {}},
        {"two slots past ten", 2, 2, 8, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, nine);
        doc.selectSlot(c.copiedSlot);
        // The clip is taken from the current selection, before the target sprite and slot are
        // chosen.
        const std::optional<EditorDocument::Clip> clip = doc.spriteEdits().copy();
        ASSERT_TRUE(clip);
        const std::vector<Sprite> before = doc.getSprites();
        doc.selectSprite(c.into);
        doc.selectSlot(c.afterSlot);
        const EditorDocument::Outcome outcome = doc.commit(doc.spriteEdits().paste(*clip));
        EXPECT_EQ(outcome.changed, c.pasted) << outcome.message;
        // The outcome carries a message whether the paste is taken or refused.
        EXPECT_FALSE(outcome.message.empty());
        if (!c.pasted) {
            EXPECT_NE(outcome.message.find("at most 10"), std::string::npos) << outcome.message;
            EXPECT_EQ(doc.getSprites(), before);
            EXPECT_FALSE(doc.isModified());
            continue;
        }
        if (!c.ids.empty()) {
            EXPECT_EQ(partIds(), c.ids);
            EXPECT_EQ(places(), c.places);
        } else {
            EXPECT_EQ(doc.getSprites()[c.into].getPartCount(), 10);
        }
        // The first pasted slot is the one after the chosen slot, or the old slot count when none
        // was chosen.
        const int firstPasted = c.afterSlot >= 0 ? c.afterSlot + 1 : before[c.into].getPartCount();
        EXPECT_EQ(doc.getSelection().slot, firstPasted) << "the first pasted slot is selected";
        // The whole paste is one undo step, and taking it back restores the lists exactly.
        EXPECT_TRUE(doc.undo());
        EXPECT_EQ(doc.getSprites(), before);
        EXPECT_FALSE(doc.canUndo());
    }
}

TEST_F(Document, ACopiedSpriteIsPastedAsANewSpriteWithTheNextFreeId) {
    EditorDocument& doc = open(catalogue, chain);
    const std::optional<EditorDocument::Clip> clip = doc.spriteEdits().copy();
    ASSERT_TRUE(clip);
    // With no slot selected the clip holds the sprite and no slots.
    EXPECT_TRUE(clip->slots.empty());
    const EditorDocument::Outcome outcome = doc.commit(doc.spriteEdits().paste(*clip));
    ASSERT_TRUE(outcome.changed);
    ASSERT_EQ(doc.getSprites().size(), 3u);
    // Pasting a sprite inserts it at index 1, after the selected sprite 0, with id 3, one past the
    // largest; it is selected, stands at the same places and keeps the header values.
    EXPECT_EQ(doc.getSprites()[1].getId(), 3);
    EXPECT_EQ(doc.getSelection(), (Selection{1, -1, std::nullopt}));
    EXPECT_EQ(places(), (std::vector<Point>{{100, 100}, {108, 60}, {118, 65}, {115, 85}}));
    EXPECT_EQ(doc.getSprites()[1].getHeaderValue2(), doc.getSprites()[0].getHeaderValue2());
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.getSprites().size(), 2u);
}

TEST_F(Document, EditsThatNeedASelectionSaySoAndChangeNothing) {
    struct Case {
        const char* what;
        EditorDocument::Outcome (*edit)(EditorDocument&);
        const char* sprites;
        const char* message;
    };
    const char* const noSprites = "0,\n";
    const Case cases[] = {
        {"nudge",
         [](EditorDocument& doc) {
             return doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
         },
         chain.c_str(), "select a slot first"},
        {"offsets",
         [](EditorDocument& doc) {
             return doc.commit(Needs::slot, [&] { return doc.spriteEdits().setOffsets(1, 1); });
         },
         chain.c_str(), "select a slot first"},
        {"part id",
         [](EditorDocument& doc) {
             return doc.commit(Needs::slot, [&] { return doc.spriteEdits().setPartId(1); });
         },
         chain.c_str(), "select a slot first"},
        {"remove slot",
         [](EditorDocument& doc) {
             return doc.commit(Needs::slot, [&] { return doc.spriteEdits().removeSlot(); });
         },
         chain.c_str(), "select a slot first"},
        {"move slot",
         [](EditorDocument& doc) {
             return doc.commit(Needs::slot, [&] { return doc.spriteEdits().moveSlot(true); });
         },
         chain.c_str(), "select a slot first"},
        {"nudge without a sprite",
         [](EditorDocument& doc) {
             return doc.commit(Needs::slot, [&] { return doc.spriteEdits().nudge(1, 0); });
         },
         noSprites, "select a slot first"},
        {"add slot",
         [](EditorDocument& doc) {
             return doc.commit(Needs::sprite, [&] { return doc.spriteEdits().addSlot(1); });
         },
         noSprites, "select a sprite first"},
        {"header",
         [](EditorDocument& doc) {
             return doc.commit(Needs::sprite, [&] { return doc.spriteEdits().setHeaderValues(1, 1, 1); });
         },
         noSprites, "select a sprite first"},
        {"duplicate",
         [](EditorDocument& doc) {
             return doc.commit(Needs::sprite, [&] { return doc.spriteEdits().duplicate(); });
         },
         noSprites, "select a sprite first"},
        {"delete",
         [](EditorDocument& doc) {
             return doc.commit(Needs::sprite,
                               [&] { return doc.spriteEdits().remove(doc.animationEdits(), false); });
         },
         noSprites, "select a sprite first"},
        {"rename",
         [](EditorDocument& doc) {
             return doc.commit(Needs::part,
                               [&] { return doc.catalogueEdits().rename(*doc.getSelection().part, "x"); });
         },
         chain.c_str(), "choose a part first"},
        {"cell",
         [](EditorDocument& doc) {
             return doc.commit(Needs::part, [&] {
                 return doc.catalogueEdits().setCell(*doc.getSelection().part, 1, 1, 1, 1, 1);
             });
         },
         chain.c_str(), "choose a part first"},
        {"part's id",
         [](EditorDocument& doc) {
             return doc.commit(Needs::part, [&] {
                 return doc.catalogueEdits().changeId(*doc.getSelection().part, 9, true);
             });
         },
         chain.c_str(), "choose a part first"},
        {"delete part",
         [](EditorDocument& doc) {
             return doc.commit(Needs::part, [&] {
                 return doc.catalogueEdits().remove(*doc.getSelection().part, std::nullopt);
             });
         },
         chain.c_str(), "choose a part first"},
    };
    // Each case opens afresh and takes the pending bits first, so a refusal must leave sprites,
    // parts, the change mask and the history all as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open(catalogue, c.sprites);
        const std::vector<Sprite> sprites = doc.getSprites();
        const std::vector<SpritePart> parts = doc.getParts();
        doc.takeChanges();
        const EditorDocument::Outcome refused = c.edit(doc);
        EXPECT_FALSE(refused.changed);
        EXPECT_EQ(refused.message, c.message);
        EXPECT_EQ(doc.getSprites(), sprites);
        EXPECT_EQ(doc.getParts(), parts);
        EXPECT_EQ(doc.takeChanges(), ChangeMask{});
        EXPECT_FALSE(doc.canUndo());
    }
}

} // namespace
} // namespace partsprite
