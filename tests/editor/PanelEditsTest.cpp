// The Apply buttons' several edits as one step: whatever is refused or cancelled on the way, the
// document and its history are left as they were; what goes through is undone at once.
#include "editor/PanelEdits.h"

#include "platform/DatafileDeleter.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using Needs = EditorDocument::Needs;

using test::FixtureFolder;
using Values = PanelEdits::PartValues;

// Folder holding the data.dat that open() copies into the fixture folder and that the constructor
// loads.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Each part is a name line, then id, sheet, column, row, width and height, the order the Values
// fields use: "legs" is id 1 on sheet 3 at cell (0, 0), 32x32, the same as `unchanged` below.
const std::string catalogue = "2,\n"
                              "legs\n1,3,0,0,32,32,\n"
                              "torso\n2,3,1,0,32,32,\n";
// Sprite 1 uses parts 1 and 2, sprite 2 part 1.
const std::string sprites = "2,\n1,0,32,32,2,1,0,0,2,8,-40,\n2,0,32,32,1,1,0,0,\n";

class PanelEditsTest : public ::testing::Test {
protected:
    // The datafile is loaded once for the fixture and lent to every document that open() builds.
    PanelEditsTest() : data(load_datafile((sampleData / "data.dat").c_str())) {}

    // Opens the folder and makes one edit first, so that a step added or lost shows in the count.
    EditorDocument& open() {
        // overwrite_existing is needed because the looping tests call open() once per case on the
        // same folder.
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        folder.write("charparts.txt", catalogue);
        folder.write("sprits.txt", sprites);
        // emplace destroys the previous document first, so each case starts from the files just
        // written rather than from an earlier case's edits.
        document.emplace(DataFiles::inFolder(folder.root().string()), data.get());
        document->selectSprite(1);
        // This edit to sprite 2's header is the one step that every undoAll() below expects to
        // find left.
        EXPECT_TRUE(
            document->commit(Needs::sprite, [&] { return document->spriteEdits().setHeaderValues(5, 5, 5); })
                .changed);
        // Sprite 1 is selected back, because its slots use parts 1 and 2, which the edits below
        // touch.
        document->selectSprite(0);
        return *document;
    }

    // Undoes every step; how many there were.
    int undoAll() {
        int steps = 0;
        while (document->undo()) {
            ++steps;
        }
        return steps;
    }

    FixtureFolder folder;
    test::PauseCounter pauses;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    // Declared after `data`, so it is destroyed before the datafile it borrows.
    std::optional<EditorDocument> document;
};

const Values unchanged{"legs", 1, 3, 0, 0, 32, 32};

// Takes the values by copy, so `unchanged` stays as it is, and takes a plain function pointer, so
// only lambdas without captures can be passed.
Values with(Values values, void (*change)(Values&)) {
    change(values);
    return values;
}

TEST_F(PanelEditsTest, APartWhoseChangesAreRefusedOrCancelledKeepsNoneOfThem) {
    struct Case {
        const char* what;
        Values values;
        // This is what the id question returns: true lets the slots take the new id, and nullopt
        // cancels the whole apply.
        std::optional<bool> answer;
    };
    const Case cases[] = {
        {"renamed, then a width beyond 16 bits",
         with(unchanged,
              [](Values& v) {
                  v.name = "boots";
                  // 70000 is past 65535, the largest 16-bit value.
                  v.width = 70000;
              }),
         true},
        {"renamed and moved, then the id question cancelled",
         with(unchanged,
              [](Values& v) {
                  v.name = "boots";
                  v.column = 4;
                  v.id = 9;
              }),
         std::nullopt},
        {"moved, then an id beyond 32 bits",
         with(unchanged,
              [](Values& v) {
                  v.row = 2;
                  // This is one past 2147483647, the largest signed 32-bit value.
                  v.id = 2147483648LL;
              }),
         true},
        {"a name of two words", with(unchanged, [](Values& v) { v.name = "two words"; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open();
        const std::vector<SpritePart> parts = doc.getParts();
        const std::vector<Sprite> records = doc.getSprites();
        doc.selectPart(0);
        const Selection selection = doc.getSelection();
        int asked = 0;
        const EditorDocument::Outcome outcome =
            PanelEdits::applyPart(doc, c.values, [&](std::size_t users, std::int32_t oldId) {
                ++asked;
                // Two sprites use part 1, sprite 1 and sprite 2, and the old id is the one in the
                // catalogue.
                EXPECT_EQ(users, 2u);
                EXPECT_EQ(oldId, 1);
                return c.answer;
            });
        EXPECT_FALSE(outcome.changed);
        EXPECT_FALSE(outcome.message.empty());
        EXPECT_EQ(doc.getParts(), parts);
        EXPECT_EQ(doc.getSprites(), records);
        EXPECT_EQ(doc.getSelection(), selection);
        EXPECT_EQ(doc.getCatalogue().find(1)->getName(), "legs") << "the catalogue is made anew too";
        // The question comes only for a new id that is in range, with a name that is accepted. The
        // cases trace as follows: the first keeps id 1, giving 0; the second moves to id 9, giving
        // 1; the third is past 32 bits, giving 0; the fourth has a refused name, giving 0.
        EXPECT_EQ(asked,
                  c.values.id != 1 && c.values.id <= 2147483647LL && c.values.name != "two words" ? 1 : 0);
        EXPECT_EQ(undoAll(), 1) << "only the edit made before";
    }
}

TEST_F(PanelEditsTest, APartsNameCellAndIdAreOneStep) {
    EditorDocument& doc = open();
    const std::vector<SpritePart> parts = doc.getParts();
    const std::vector<Sprite> records = doc.getSprites();
    doc.selectPart(0);
    // The name is forty characters long, and every numeric field differs from the catalogue's.
    const Values values{"legs_standing_in_a_name_forty_chars_long", 9, 4, 1, 2, 16, 8};
    ASSERT_TRUE(PanelEdits::applyPart(doc, values, [](std::size_t, std::int32_t) { return true; }).changed);
    const SpritePart& part = doc.getParts()[0];
    EXPECT_EQ(part.getName(), values.name);
    EXPECT_EQ((std::vector<int>{part.getId(), part.getSheetIndex(), part.getColumn(), part.getRow(),
                                part.getWidth(), part.getHeight()}),
              (std::vector<int>{9, 4, 1, 2, 16, 8}));
    // Sprite 2's only slot held part 1, so answering true moves it to 9.
    EXPECT_EQ(doc.getSprites()[1].getPartIds()[0], 9) << "the slots took the new id, as answered";
    // A single undo takes back the name, the cell and the id together.
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(doc.getParts(), parts);
    EXPECT_EQ(doc.getSprites(), records);
    EXPECT_EQ(undoAll(), 1);
}

TEST_F(PanelEditsTest, ASlotsPartIdAndOffsetsAreOneStepOrNothing) {
    struct Case {
        const char* what;
        std::int64_t partId;
        std::int64_t x;
        std::int64_t y;
        bool kept;
    };
    // Slot 1 of sprite 1 holds part 2 at (8, -40). Only the third case fits in every field.
    const Case cases[] = {
        {"a new part, then an offset beyond what a slot keeps", 1, 40000, 0, false},
        {"a part id beyond 32 bits", 5000000000LL, 3, 3, false},
        {"a new part and new offsets", 1, 3, -3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDocument& doc = open();
        const std::vector<Sprite> records = doc.getSprites();
        doc.selectSlot(1);
        // The values are passed as 64-bit numbers, so out-of-range ones reach applySlot whole, and
        // it must refuse them itself.
        const EditorDocument::Outcome outcome = PanelEdits::applySlot(doc, c.partId, c.x, c.y);
        EXPECT_EQ(outcome.changed, c.kept) << outcome.message;
        const Sprite& sprite = doc.getSprites()[0];
        if (c.kept) {
            EXPECT_EQ((std::vector<std::int32_t>{sprite.getPartIds()[1], sprite.getPartXOffsets()[1],
                                                 sprite.getPartYOffsets()[1]}),
                      (std::vector<std::int32_t>{1, 3, -3}));
            EXPECT_TRUE(doc.undo());
            EXPECT_EQ(doc.getSprites(), records);
        } else {
            EXPECT_FALSE(outcome.message.empty());
            EXPECT_EQ(doc.getSprites(), records);
        }
        EXPECT_EQ(undoAll(), 1);
    }
}

} // namespace
} // namespace partsprite
