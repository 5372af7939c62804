// The variant edits of the document, read back through the text that a save writes: each one step
// that undo takes back whole and redo brings again, the chosen variant each leaves, the refusals
// with their reasons and nothing changed, and variants.txt saved all or nothing with the other files.
#include "editor/EditorDocument.h"

#include "folder/FolderFiles.h"
#include "scene/Pivot.h"
#include "scene/RgbColour.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;

// The sample folder comes in from the build; only its data.dat is copied, and the text files are
// written below.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Three parts, ids 1 to 3, all on sheet 3. Each line gives its cell's column and row, then its
// width and height. Part 3 is drawn by no sprite and serves as a replacement target.
const std::string catalogue = "3,\na\n1,3,0,0,32,32,\nb\n2,3,1,0,32,16,\nc\n3,3,2,0,16,16,\n";
// Part 2 drawn over the lower half of part 1.
const std::string sprites = "1,\n1,0,32,32,2,1,0,0,2,8,40,\n";
// Blue: no skin, two colour pairs for every part.
const std::string opened = "1,\nblue\n0,0,\n2,\n#ec5846 #2040c0\n#101010 #202020\n0,\n";
// blue is opened without its leading count, so an expected file can be built as a count line, then
// blue, then what follows it.
const std::string blue = "blue\n0,0,\n2,\n#ec5846 #2040c0\n#101010 #202020\n0,\n";

class VariantDocument : public ::testing::Test {
protected:
    // Each test writes its own parts, sprites and variants files next to the sample's datafile,
    // and opens the document only after all four exist.
    void SetUp() override {
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        folder.write("charparts.txt", catalogue);
        folder.write("sprits.txt", sprites);
        folder.write("variants.txt", opened);
        document.emplace(DataFiles::inFolder(folder.root().string()));
    }

    // What a save would write into variants.txt now.
    std::string variantsText() const {
        // savedTexts gives the text of each file a save would write, indexed by the file's id;
        // at() throws rather than read past the end.
        return document->savedTexts().at(static_cast<std::size_t>(FolderFiles::Id::variants));
    }

    FixtureFolder folder;
    test::PauseCounter pauses;
    // The document is held in an optional so it can be opened in SetUp, after the folder's files
    // are written.
    std::optional<EditorDocument> document;
};

using Propose = std::function<ProposedEdit(const VariantEdits&)>;

TEST_F(VariantDocument, EachVariantEditIsOneStepThatUndoTakesBackWhole) {
    EditorDocument& doc = *document;
    ASSERT_EQ(variantsText(), opened);
    struct Step {
        const char* what;
        Propose edit;
        const char* text; // variants.txt after it, past blue
        std::optional<std::size_t> chosen;
    };
    // Each step runs on the state the previous one left. After a variant's name comes a line with
    // the mirror flag, the count of substitutions and their pairs of part and replacement, so 1 to
    // 2 and 2 to 1 read 0,2,1,2,2,1. Then comes the count of colour pairs with one pair per line,
    // then the count of parts the colours apply to and those parts, where 0 means every part.
    const Step steps[] = {
        {"a new variant, chosen", [](const VariantEdits& e) { return e.add("red"); }, "red\n0,0,\n0,\n0,\n",
         1},
        {"a substitution", [](const VariantEdits& e) { return e.addSubstitution(1, 2); },
         "red\n0,1,1,2,\n0,\n0,\n", 1},
        {"a second: the parts trade places", [](const VariantEdits& e) { return e.addSubstitution(2, 1); },
         "red\n0,2,1,2,2,1,\n0,\n0,\n", 1},
        {"a part replaced again changes its substitution",
         [](const VariantEdits& e) { return e.addSubstitution(2, 3); }, "red\n0,2,1,2,2,3,\n0,\n0,\n", 1},
        {"a flag it has already changes nothing", [](const VariantEdits& e) { return e.setMirror(false); },
         nullptr, 1},
        {"a substitution removed", [](const VariantEdits& e) { return e.removeSubstitution(0); },
         "red\n0,1,2,3,\n0,\n0,\n", 1},
        {"a colour pair, kept in lower case",
         [](const VariantEdits& e) { return e.addColour("#EC5846", "#C02020"); },
         "red\n0,1,2,3,\n1,\n#ec5846 #c02020\n0,\n", 1},
        {"the same colour again changes its pair",
         [](const VariantEdits& e) { return e.addColour("#ec5846", "#00ff00"); },
         "red\n0,1,2,3,\n1,\n#ec5846 #00ff00\n0,\n", 1},
        {"a second pair", [](const VariantEdits& e) { return e.addColour("#123456", "#654321"); },
         "red\n0,1,2,3,\n2,\n#ec5846 #00ff00\n#123456 #654321\n0,\n", 1},
        {"the second pair changed",
         [](const VariantEdits& e) { return e.changeColour(1, "#ABCDEF", "#fedcba"); },
         "red\n0,1,2,3,\n2,\n#ec5846 #00ff00\n#abcdef #fedcba\n0,\n", 1},
        {"the first pair removed", [](const VariantEdits& e) { return e.removeColour(0); },
         "red\n0,1,2,3,\n1,\n#abcdef #fedcba\n0,\n", 1},
        {"the colours for two parts, each once",
         [](const VariantEdits& e) {
             // Part 2 given twice is kept once, in the order first given, so {2, 1, 2} is written
             // 2,2,1.
             return e.setParts({2, 1, 2});
         },
         "red\n0,1,2,3,\n1,\n#abcdef #fedcba\n2,2,1,\n", 1},
        {"the colours for every part again", [](const VariantEdits& e) { return e.setParts({}); },
         "red\n0,1,2,3,\n1,\n#abcdef #fedcba\n0,\n", 1},
        {"mirrored", [](const VariantEdits& e) { return e.setMirror(true); },
         "red\n1,1,2,3,\n1,\n#abcdef #fedcba\n0,\n", 1},
        {"renamed", [](const VariantEdits& e) { return e.rename("crimson"); },
         "crimson\n1,1,2,3,\n1,\n#abcdef #fedcba\n0,\n", 1},
        {"removed: its neighbour is chosen", [](const VariantEdits& e) { return e.remove(); }, "", 0},
    };
    // before holds the text after each step that changed something, starting with the opened text,
    // so its last entry is what an undo must give.
    std::vector<std::string> before{opened};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const bool changes = step.text != nullptr;
        // A changing step expects a count line, then blue, then the step's text. The count is 2
        // while red exists and 1 once the step's text is empty after the removal. A step that
        // changes nothing expects the last text unchanged.
        const std::string text =
            changes ? (std::string(step.text).empty() ? "1,\n" : "2,\n") + blue + step.text : before.back();
        // The edit is proposed from the document's current VariantEdits and then committed.
        const EditorDocument::Outcome outcome = doc.commit(step.edit(doc.variantEdits()));
        EXPECT_EQ(outcome.changed, changes) << outcome.message;
        EXPECT_EQ(variantsText(), text);
        EXPECT_EQ(doc.getVariantChoice().variant, step.chosen);
        if (!changes) {
            continue;
        }
        EXPECT_FALSE(outcome.message.empty());
        // Undo and then redo must give back the text before and after the step exactly.
        ASSERT_TRUE(doc.undo());
        EXPECT_EQ(variantsText(), before.back());
        ASSERT_TRUE(doc.redo());
        EXPECT_EQ(variantsText(), text);
        // The undo of a new variant's insert left the choice within the variants, on blue: the
        // history does not bring a choice back.
        doc.chooseVariant(step.chosen);
        before.push_back(text);
    }
    // Undoing everything leaves the opened text, an unmodified document and the choice on blue,
    // the one variant left.
    while (doc.undo()) {
    }
    EXPECT_EQ(variantsText(), opened);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.getVariantChoice().variant, std::optional<std::size_t>(0)) << "kept within the variants";
}

TEST_F(VariantDocument, AnEditThatCannotBeIsRefusedWithItsReasonAndChangesNothing) {
    EditorDocument& doc = *document;
    struct Refusal {
        const char* what;
        bool chosen; // blue chosen first
        Propose edit;
        const char* reason;
    };
    const Refusal refusals[] = {
        {"an empty name", false, [](const VariantEdits& e) { return e.add(""); }, "needs a name"},
        {"two words", false, [](const VariantEdits& e) { return e.add("red hat"); }, "one word"},
        {"a '+'", false, [](const VariantEdits& e) { return e.add("hat+red"); }, "no '+' nor '/'"},
        {"a '/'", false, [](const VariantEdits& e) { return e.add("walk/red"); }, "no '+' nor '/'"},
        {"not UTF-8", false,
         [](const VariantEdits& e) {
             // The literal is split so the hex escape \xff ends before the d, which would
             // otherwise be read as a further hex digit of the escape.
             return e.add("r\xff"
                          "d");
         },
         "UTF-8"},
        {"a name given twice", false, [](const VariantEdits& e) { return e.add("blue"); },
         "named blue exists"},
        {"a rename with none chosen", false, [](const VariantEdits& e) { return e.rename("x"); },
         "choose a variant first"},
        {"a delete with none chosen", false, [](const VariantEdits& e) { return e.remove(); },
         "choose a variant first"},
        {"a colour with none chosen", false,
         [](const VariantEdits& e) { return e.addColour("#000000", "#ffffff"); }, "choose a variant first"},
        {"an unknown replacement", true, [](const VariantEdits& e) { return e.addSubstitution(1, 99); },
         "no part 99"},
        {"an unknown part replaced", true, [](const VariantEdits& e) { return e.addSubstitution(98, 1); },
         "no part 98"},
        {"a part replaced by itself", true, [](const VariantEdits& e) { return e.addSubstitution(2, 2); },
         "by itself"},
        {"no substitution there", true, [](const VariantEdits& e) { return e.removeSubstitution(0); },
         "choose a substitution first"},
        {"a colour word", true, [](const VariantEdits& e) { return e.addColour("red", "#000000"); },
         "'red' is not a colour"},
        {"five digits", true, [](const VariantEdits& e) { return e.addColour("#000000", "#12345"); },
         "'#12345' is not a colour"},
        {"the mask colour mapped", true,
         [](const VariantEdits& e) { return e.addColour("#FF00FF", "#000000"); }, "mask colour"},
        {"the mask colour drawn", true,
         [](const VariantEdits& e) { return e.addColour("#000000", "#ff00ff"); }, "mask colour"},
        {"a colour drawn in itself", true,
         [](const VariantEdits& e) { return e.addColour("#abcdef", "#ABCDEF"); }, "in itself"},
        {"a pair out of range", true,
         [](const VariantEdits& e) { return e.changeColour(2, "#000000", "#ffffff"); },
         "choose a colour pair first"},
        {"a pair changed to another's colour", true,
         [](const VariantEdits& e) { return e.changeColour(1, "#EC5846", "#000000"); },
         "pair 1 maps #ec5846"},
        {"a pair removed out of range", true, [](const VariantEdits& e) { return e.removeColour(5); },
         "choose a colour pair first"},
        {"an unknown recoloured part", true,
         [](const VariantEdits& e) {
             // This catalogue has parts 1 to 3 only, so part 7 is unknown.
             return e.setParts({1, 7});
         },
         "no part 7"},
        {"a rename to two words", true, [](const VariantEdits& e) { return e.rename("a b"); }, "one word"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        // Every refusal starts with the choice set afresh, either blue at index 0 or none; the
        // name checks run with none chosen.
        doc.chooseVariant(refusal.chosen ? std::optional<std::size_t>(0) : std::nullopt);
        // A refused edit must leave the revision as it was, the text as opened and nothing to
        // undo, since nothing in this test is committed.
        const std::uint64_t revision = doc.getRevision();
        const EditorDocument::Outcome outcome = doc.commit(refusal.edit(doc.variantEdits()));
        EXPECT_FALSE(outcome.changed);
        EXPECT_NE(outcome.message.find(refusal.reason), std::string::npos) << outcome.message;
        EXPECT_EQ(variantsText(), opened);
        EXPECT_EQ(doc.getRevision(), revision);
        EXPECT_FALSE(doc.canUndo());
    }
    // A rename to the name it has is no clash with itself.
    doc.chooseVariant(0);
    // Renaming blue to blue is no change and carries no message, unlike a refusal.
    const EditorDocument::Outcome same = doc.commit(doc.variantEdits().rename("blue"));
    EXPECT_FALSE(same.changed);
    EXPECT_EQ(same.message, "");
}

TEST_F(VariantDocument, APickTakesTheColourShownThereOfTheTopmostSlotAndNoneOffTheParts) {
    EditorDocument& doc = *document;
    // The data must be loaded before the sheet bitmaps can be read through getData.
    ASSERT_TRUE(doc.loadData());
    doc.selectSprite(0);
    // Sprite 0 draws two parts, so it has two slot boxes; slot 1, part 2, is drawn over slot 0.
    const std::vector<EditorDocument::SlotBox> boxes = doc.slotBoxes(0);
    ASSERT_EQ(boxes.size(), 2u);
    auto* sheet = static_cast<BITMAP*>(doc.getData()[3].dat);
    // The colour of part `slot`'s sheet pixel at `point`, none for the mask or outside its box; part
    // 1's cell is 32x32 at (0, 0) of sheet 3, part 2's 32x16 at (32, 0).
    const auto sheetColour = [&](std::size_t slot, EditorDocument::Point point) -> std::optional<RgbColour> {
        const EditorDocument::SlotBox& box = boxes[slot];
        const int dx = point.x - box.corner.x;
        const int dy = point.y - box.corner.y;
        if (dx < 0 || dy < 0 || dx >= box.width || dy >= box.height) {
            return std::nullopt;
        }
        // The offsets are halved before the sheet is read, so box point (9, 5) reads cell pixel
        // (4, 2). Slot 1's cell starts 32 pixels right of slot 0's.
        const int colour = getpixel(sheet, (slot == 0 ? 0 : 32) + dx / 2, dy / 2);
        if (colour == makecol(255, 0, 255)) {
            return std::nullopt;
        }
        return RgbColour{static_cast<std::uint8_t>(getr(colour)), static_cast<std::uint8_t>(getg(colour)),
                         static_cast<std::uint8_t>(getb(colour))};
    };
    int fromTop = 0;
    int fromBelow = 0;
    // The scan runs 4 pixels beyond the boxes on each side, so points off the parts, where no
    // colour is wanted, are checked too.
    for (int y = boxes[0].corner.y - 4; y < boxes[1].corner.y + boxes[1].height + 4; ++y) {
        for (int x = boxes[0].corner.x - 4; x < boxes[1].corner.x + boxes[1].width + 4; ++x) {
            const std::optional<RgbColour> top = sheetColour(1, {x, y});
            // The wanted colour is slot 1's where it draws, else slot 0's, else none.
            const std::optional<RgbColour> want = top ? top : sheetColour(0, {x, y});
            const std::optional<RgbColour> got = doc.colourAt({x, y});
            if (got != want) {
                ADD_FAILURE() << "at (" << x << ", " << y << ")";
                // The scan stops at the first mismatch rather than failing once per point.
                return;
            }
            fromTop += top ? 1 : 0;
            // fromBelow counts points inside part 2's box where part 2 shows its mask and part 1
            // shows through. These are the points that prove the pick looks past the top slot.
            const bool inTop = x >= boxes[1].corner.x && x < boxes[1].corner.x + boxes[1].width &&
                               y >= boxes[1].corner.y && y < boxes[1].corner.y + boxes[1].height;
            fromBelow += inTop && !top && want ? 1 : 0;
        }
    }
    EXPECT_GT(fromTop, 0);
    EXPECT_GT(fromBelow, 0) << "no point where part 2's mask shows part 1 under it";
}

// A rename that fails with ENOSPC for any target ending in variants.txt, and returns 0 for every
// other target without touching the files.
int failVariantsRename(const char*, const char* to) {
    if (std::string(to).ends_with("variants.txt")) {
        errno = ENOSPC;
        return -1;
    }
    return 0;
}

TEST_F(VariantDocument, VariantsTxtIsSavedAllOrNothingWithTheOtherFiles) {
    EditorDocument& doc = *document;
    // The pivot edit below is saved against sprite 1, the one selected here.
    doc.selectSprite(0);
    // pivots.txt is put in place before variants.txt, whose replacement then fails.
    ASSERT_TRUE(doc.commit(doc.pivotEdits().set(Pivot{Pivot::Mode::center})).changed);
    ASSERT_TRUE(doc.commit(doc.variantEdits().add("red")).changed);
    ASSERT_TRUE(doc.commit(doc.variantEdits().addColour("#ec5846", "#c02020")).changed);
    // The save goes through failVariantsRename. It must report that nothing changed, leave
    // variants.txt as opened, take pivots.txt back out of the folder and leave the document
    // modified.
    const EditorDocument::Outcome failed = doc.save(false, &failVariantsRename);
    EXPECT_FALSE(failed.changed);
    EXPECT_NE(failed.message.find("nothing was changed"), std::string::npos) << failed.message;
    EXPECT_EQ(folder.read("variants.txt"), opened);
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "pivots.txt")) << "the pivots' file taken back";
    EXPECT_TRUE(doc.isModified());
    // A plain save then writes both files, and a document opened afresh from them reads back the
    // same variants.
    const EditorDocument::Outcome saved = doc.save();
    ASSERT_TRUE(saved.changed) << saved.message;
    EXPECT_EQ(folder.read("variants.txt"), "2,\n" + blue + "red\n0,0,\n1,\n#ec5846 #c02020\n0,\n");
    EXPECT_EQ(folder.read("pivots.txt"), "1,\nsprite 1, center\n");
    EditorDocument reopened(DataFiles::inFolder(folder.root().string()));
    EXPECT_EQ(reopened.getVariants(), doc.getVariants());
}

} // namespace
} // namespace partsprite
