// The editor's catalogue edits without a window: parts renamed, re-pointed, made from sheet cells,
// re-numbered and deleted, each checked against the records, the sprites that use them and undo.
#include "editor/EditorDocument.h"

#include "data/SpritePartList.h"
#include "platform/DatafileDeleter.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {

// Lets gtest print a Cell in failure output as its column and row, so a mismatch between the cell
// vectors compared below shows readable cells.
void PrintTo(const EditorDocument::Cell& cell, std::ostream* out) {
    *out << "cell (" << cell.column << ", " << cell.row << ")";
}

// Prints a SlotPlace for the whereUsed comparisons; sprite and slot are zero-based indices there,
// so the file's sprite 1 shows as sprite 0.
void PrintTo(const EditorDocument::SlotPlace& place, std::ostream* out) {
    *out << "sprite " << place.sprite << " slot " << place.slot;
}

namespace {

using Needs = EditorDocument::Needs;

using test::FixtureFolder;
using Cell = EditorDocument::Cell;
using SlotPlace = EditorDocument::SlotPlace;

// The sample folder: its data.dat is both copied into each fixture folder and loaded directly into
// `data`.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Parts 1 and 2 on sheet 3; id 7 twice, the later record being the one the program finds.
const std::string catalogue = "4,\n"
                              "legs\n1,3,0,0,32,32,\n"
                              "torso\n2,3,1,0,32,32,\n"
                              "old\n7,3,2,0,32,32,\n"
                              "new\n7,3,3,0,32,32,\n";
// Sprite 1 uses parts 1, 2 and 1 again; sprite 2 uses 2 and 7.
const std::string sprites = "2,\n1,0,32,32,3,1,0,0,2,8,-40,1,0,0,\n2,0,32,32,2,2,0,0,7,4,4,\n";

// Loads the sample datafile once per test, while open builds a document from fresh text files, so
// a test may call open again to start from the unedited catalogue.
class Catalogue : public ::testing::Test {
protected:
    // The loaded datafile is owned by the unique_ptr and freed through DatafileDeleter when the
    // fixture goes.
    Catalogue() : data(load_datafile((sampleData / "data.dat").c_str())) {}

    EditorDocument& open(const std::string& parts = catalogue, const std::string& list = sprites) {
        // overwrite_existing is needed because open can run more than once in one test, as the
        // changeId test does; without it copy_file fails on the file already there.
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        folder.write("charparts.txt", parts);
        folder.write("sprits.txt", list);
        // emplace replaces any earlier document; the new one reads the folder's files and shares
        // the datafile already loaded here.
        document.emplace(DataFiles::inFolder(folder.root().string()), data.get());
        return *document;
    }

    // Copies the part ids of the document's current record at index `sprite`, so edits and undo
    // show in whole-list comparisons.
    std::vector<std::int32_t> idsOf(std::size_t sprite) const {
        const Sprite& record = document->getSprites()[sprite];
        return {record.getPartIds(), record.getPartIds() + record.getPartCount()};
    }

    FixtureFolder folder;
    test::PauseCounter pauses;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    std::optional<EditorDocument> document;
};

// Each case renames part 0 through commit: a refusal must keep the old name, report no change and
// give a message; an acceptance gives none. "7up" is taken though it starts with a digit, while
// "12" and "+7" are refused.
TEST_F(Catalogue, NamesThatTheLoaderWouldNotGiveBackAreRefused) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"left_arm", true}, {"left,arm", true}, {"arm2", true}, {"left arm", false}, {"tab\there", false},
        {"", false},        {"12", false},      {"-3,", false}, {"+7", false},       {"7up", true},
    };
    EditorDocument& doc = open();
    doc.selectPart(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        // Read afresh for each case, since accepted names carry over to the cases after them.
        const std::string before = doc.getParts()[0].getName();
        const EditorDocument::Outcome outcome = doc.commit(
            Needs::part, [&] { return doc.catalogueEdits().rename(*doc.getSelection().part, c.name); });
        EXPECT_EQ(outcome.changed, c.accepted);
        EXPECT_EQ(doc.getParts()[0].getName(), c.accepted ? c.name : before);
        EXPECT_EQ(outcome.message.empty(), c.accepted) << outcome.message;
    }
}

// setCell takes part, sheet, column, row, width and height; a width of 65536 is one past the
// 16-bit range and sheet -1 is refused too, and neither refusal marks the document modified.
TEST_F(Catalogue, CellFieldsAreKeptToSixteenBitsAndShowOnTheSpritesAtOnce) {
    EditorDocument& doc = open();
    doc.selectPart(1);
    const EditorDocument::Outcome refused = doc.commit(Needs::part, [&] {
        return doc.catalogueEdits().setCell(*doc.getSelection().part, 3, 1, 0, 65536, 32);
    });
    EXPECT_FALSE(refused.changed);
    EXPECT_FALSE(refused.message.empty());
    EXPECT_FALSE(
        doc.commit(Needs::part,
                   [&] { return doc.catalogueEdits().setCell(*doc.getSelection().part, -1, 1, 0, 32, 32); })
            .changed);
    EXPECT_FALSE(doc.isModified());

    EXPECT_TRUE(
        doc.commit(Needs::part,
                   [&] { return doc.catalogueEdits().setCell(*doc.getSelection().part, 3, 4, 1, 16, 24); })
            .changed);
    const SpritePart& torso = doc.getParts()[1];
    EXPECT_EQ(torso.getColumn(), 4);
    EXPECT_EQ(torso.getRow(), 1);
    EXPECT_EQ(torso.getWidth(), 16);
    EXPECT_EQ(torso.getHeight(), 24);
    // Sprite 1's slot 1 shows the new size at once.
    EXPECT_EQ(doc.slotBoxes(0)[1].width, 32);
    EXPECT_EQ(doc.slotBoxes(0)[1].height, 48);

    // A click on a cell keeps the size and takes the sheet shown.
    EXPECT_TRUE(doc.commit(Needs::part,
                           [&] { return doc.catalogueEdits().repoint(*doc.getSelection().part, 2, 0, 3); })
                    .changed);
    EXPECT_EQ(doc.getParts()[1].getSheetIndex(), 2);
    EXPECT_EQ(doc.getParts()[1].getColumn(), 0);
    EXPECT_EQ(doc.getParts()[1].getRow(), 3);
    EXPECT_EQ(doc.getParts()[1].getWidth(), 16);
    // Two undos: the first takes back the repoint, the second the setCell, so the column is 1
    // again, the slot is 64 wide and nothing is left modified.
    EXPECT_TRUE(doc.undo());
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.getParts()[1].getColumn(), 1);
    EXPECT_EQ(doc.slotBoxes(0)[1].width, 64);
    EXPECT_FALSE(doc.isModified());
}

// The catalogue holds arm1 with id 1 and arm3 with id 40, so the new names skip both and the new
// ids start at 41.
TEST_F(Catalogue, DraggedCellsBecomePartsWithTheNextIdsAndNumberedNames) {
    EditorDocument& doc = open("2,\narm1\n1,3,0,0,32,32,\narm3\n40,3,1,0,32,32,\n");
    const std::vector<Cell> cells{{0, 1}, {1, 1}, {2, 1}};
    // Here commit takes the edit's result directly rather than a need and a lambda.
    const EditorDocument::Outcome made = doc.commit(doc.catalogueEdits().make(3, cells, 32, 32, "arm"));
    ASSERT_TRUE(made.changed) << made.message;
    ASSERT_EQ(doc.getParts().size(), 5u);
    struct Expected {
        const char* name;
        std::int32_t id;
        int column;
    };
    // Names in use are skipped; ids follow the largest in the catalogue.
    const Expected expected[] = {{"arm2", 41, 0}, {"arm4", 42, 1}, {"arm5", 43, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const SpritePart& part = doc.getParts()[2 + i];
        EXPECT_EQ(part.getName(), expected[i].name);
        EXPECT_EQ(part.getId(), expected[i].id);
        EXPECT_EQ(part.getSheetIndex(), 3);
        EXPECT_EQ(part.getColumn(), expected[i].column);
        EXPECT_EQ(part.getRow(), 1);
        EXPECT_EQ(part.getWidth(), 32);
    }
    // The selection moves to the first new part, at index 2.
    EXPECT_EQ(doc.getSelection().part, 2u);
    // One step for all of them.
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.getParts().size(), 2u);
    // An empty name, a name with a space and a zero width are each refused, leaving the two parts.
    EXPECT_FALSE(doc.commit(doc.catalogueEdits().make(3, cells, 32, 32, "")).changed);
    EXPECT_FALSE(doc.commit(doc.catalogueEdits().make(3, cells, 32, 32, "two words")).changed);
    EXPECT_FALSE(doc.commit(doc.catalogueEdits().make(3, cells, 0, 32, "arm")).changed);
    EXPECT_EQ(doc.getParts().size(), 2u);

    // Saved, the program's loader reads them back as made.
    ASSERT_TRUE(doc.redo());
    ASSERT_TRUE(doc.save().changed);
    SpritePartList reloaded;
    reloaded.load(folder.path("charparts.txt").c_str());
    ASSERT_EQ(reloaded.count(), 5);
    // Id 42 is arm4, the part at index 3 of the document.
    EXPECT_EQ(reloaded.findPart(42), doc.getParts()[3]);
}

TEST_F(Catalogue, CellsOfNothingButTheMaskAreFlagged) {
    EditorDocument& doc = open();
    // The sample's sheet 3 is 160x64: its top row holds the five figure parts, the bottom row is
    // drawn only partly; cells outside the sheet are never flagged, since no part can be made there.
    const std::vector<Cell> cells{{0, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {9, 9}};
    // maskOnlyCells takes the sheet index, the cells and the cell size, and returns those cells
    // that hold nothing but the mask colour.
    const std::vector<Cell> empty = doc.maskOnlyCells(3, cells, 32, 32);
    auto* sheet = static_cast<BITMAP*>(data.get()[3].dat);
    // An oracle of its own: a cell is empty when no pixel of it differs from the mask colour.
    std::vector<Cell> expected;
    for (const Cell& cell : cells) {
        // Skips a cell that does not fit wholly in the sheet: cell (9, 9) ends at x 320, past the
        // width of 160.
        if ((cell.column + 1) * 32 > sheet->w || (cell.row + 1) * 32 > sheet->h) {
            continue;
        }
        bool drawn = false;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Compares each pixel with magenta, the colour used as the mask; once one differs,
                // || skips the remaining getpixel calls.
                drawn =
                    drawn || getpixel(sheet, cell.column * 32 + x, cell.row * 32 + y) != makecol(255, 0, 255);
            }
        }
        if (!drawn) {
            expected.push_back(cell);
        }
    }
    EXPECT_EQ(empty, expected);
    EXPECT_FALSE(expected.empty()) << "the fixture shows nothing: no empty cell in the sample sheet";
    // Fewer than the seven in-sheet cells are empty, so the oracle sees drawn cells as well as
    // empty ones.
    EXPECT_LT(expected.size(), cells.size() - 1);
}

TEST_F(Catalogue, WhereUsedAndDuplicateIds) {
    EditorDocument& doc = open();
    // Sprite 1 uses part 1 in its first and third slots, which appear here as slots 0 and 2 of
    // sprite 0.
    EXPECT_EQ(doc.catalogueEdits().whereUsed(1), (std::vector<SlotPlace>{{0, 0}, {0, 2}}));
    EXPECT_EQ(doc.catalogueEdits().whereUsed(2), (std::vector<SlotPlace>{{0, 1}, {1, 0}}));
    EXPECT_EQ(doc.catalogueEdits().whereUsed(7), (std::vector<SlotPlace>{{1, 1}}));
    EXPECT_TRUE(doc.catalogueEdits().whereUsed(99).empty());
    // Of the two parts with id 7 the program finds the later.
    EXPECT_FALSE(doc.isPartFound(2));
    EXPECT_TRUE(doc.isPartFound(3));
    EXPECT_TRUE(doc.isPartFound(0));
}

// Every refusal must leave both the parts and the sprite records equal to the snapshots taken
// before it.
TEST_F(Catalogue, DeletingAUsedPartNeedsAReplacementAndUndoBringsBothBack) {
    EditorDocument& doc = open();
    const std::vector<SpritePart> parts = doc.getParts();
    const std::vector<Sprite> records = doc.getSprites();
    doc.selectPart(0);
    struct Case {
        const char* what;
        std::optional<std::int32_t> replacement;
    };
    // Replacing part 1 with its own id, or with 99 which no part has, is refused just as no
    // replacement is.
    const Case refusals[] = {{"no replacement", std::nullopt}, {"itself", 1}, {"an id nothing has", 99}};
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.what);
        const EditorDocument::Outcome refused = doc.commit(Needs::part, [&] {
            return doc.catalogueEdits().remove(*doc.getSelection().part, c.replacement);
        });
        EXPECT_FALSE(refused.changed);
        EXPECT_FALSE(refused.message.empty());
        EXPECT_EQ(doc.getParts(), parts);
        EXPECT_EQ(doc.getSprites(), records);
    }
    const EditorDocument::Outcome replaced =
        doc.commit(Needs::part, [&] { return doc.catalogueEdits().remove(*doc.getSelection().part, 2); });
    ASSERT_TRUE(replaced.changed) << replaced.message;
    EXPECT_EQ(doc.getParts().size(), 3u);
    // Removing id 1 with replacement 2 turns sprite 1's ids {1, 2, 1} into {2, 2, 2}; sprite 2 has
    // no id 1 and stays as it was.
    EXPECT_EQ(idsOf(0), (std::vector<std::int32_t>{2, 2, 2}));
    EXPECT_EQ(idsOf(1), (std::vector<std::int32_t>{2, 7}));
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.getParts(), parts);
    EXPECT_EQ(doc.getSprites(), records);
    EXPECT_FALSE(doc.isModified());

    // Unused, or with its id still given by another part, a part goes without a replacement.
    doc.selectPart(3);
    EXPECT_TRUE(
        doc.commit(Needs::part,
                   [&] { return doc.catalogueEdits().remove(*doc.getSelection().part, std::nullopt); })
            .changed);
    EXPECT_EQ(idsOf(1), (std::vector<std::int32_t>{2, 7}));
    // With "new" gone, "old" at index 2 is the part found for id 7.
    EXPECT_TRUE(doc.isPartFound(2));
}

TEST_F(Catalogue, ANewIdTakesTheSpritesAlongOnlyWhenAsked) {
    struct Case {
        const char* what;
        bool updateSprites;
        std::vector<std::int32_t> sprite1;
    };
    // Changing id 1 to 5 rewrites sprite 1 to {5, 2, 5} only when asked; otherwise it keeps {1, 2,
    // 1}.
    const Case cases[] = {{"with the sprites", true, {5, 2, 5}}, {"alone", false, {1, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open();
        const std::vector<Sprite> records = doc.getSprites();
        doc.selectPart(0);
        ASSERT_TRUE(doc.commit(Needs::part,
                               [&] {
                                   return doc.catalogueEdits().changeId(*doc.getSelection().part, 5,
                                                                        c.updateSprites);
                               })
                        .changed);
        EXPECT_EQ(doc.getParts()[0].getId(), 5);
        EXPECT_EQ(idsOf(0), c.sprite1);
        // A slot is known only while some part has its id, so without the update slot 0 still
        // names id 1 and is not known.
        EXPECT_EQ(doc.slotBoxes(0)[0].known, c.updateSprites);
        // The id and the sprites come back in one undo.
        EXPECT_TRUE(doc.undo());
        EXPECT_EQ(doc.getParts()[0].getId(), 1);
        EXPECT_EQ(doc.getSprites(), records);
    }
    // Reopened so the last checks start from the unedited catalogue.
    EditorDocument& doc = open();
    doc.selectPart(0);
    EXPECT_FALSE(doc.commit(Needs::part,
                            [&] {
                                // 2147483648 is one past the largest 32-bit signed value and is
                                // refused.
                                return doc.catalogueEdits().changeId(*doc.getSelection().part, 2147483648LL,
                                                                     true);
                            })
                     .changed);
    // Giving the part the id it already has is reported as no change.
    EXPECT_FALSE(doc.commit(Needs::part,
                            [&] { return doc.catalogueEdits().changeId(*doc.getSelection().part, 1, true); })
                     .changed);
    const EditorDocument::Outcome shared = doc.commit(
        Needs::part, [&] { return doc.catalogueEdits().changeId(*doc.getSelection().part, 2, false); });
    EXPECT_TRUE(shared.changed);
    // Id 2 is shared with the torso; the edit goes through, and its message mentions "later", in
    // line with the later record being the one found for a duplicated id.
    EXPECT_NE(shared.message.find("later"), std::string::npos) << shared.message;
}

} // namespace
} // namespace partsprite
