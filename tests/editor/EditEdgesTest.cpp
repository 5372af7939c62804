// The document at the ends of its lists and around a save: the selection after removing the last
// slot, part or sprite and what undo gives back, pictures stored as the datafile stores its entries, the
// size a background must have on each side, and what the look for outside changes compares with
// once data.dat itself was saved.
#include "editor/EditorDocument.h"
#include "editor/ReloadOffer.h"

#include "folder/DatafileContents.h"
#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PackedDatafile.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using Owned = std::unique_ptr<BITMAP, BitmapDeleter>;
using Needs = EditorDocument::Needs;

const std::string catalogue = "3,\n"
                              "a\n1,1,0,0,16,16,\n"
                              "b\n2,1,1,0,16,16,\n"
                              "c\n3,1,0,1,16,16,\n";
// Sprite 1 of four slots, sprite 2 of one; no slot uses part c, the last.
const std::string sprites = "2,\n1,0,32,32,4,1,0,0,2,8,-40,1,10,5,1,-3,20,\n2,0,32,32,1,2,0,0,\n";

// A background and one sheet, packed by the library's dat tool each on its own (`perObject`) or as
// a whole file.
class EditEdges : public ::testing::Test {
protected:
    void open(bool perObject) {
        savePicture("background.bmp", 640, 480, makecol24(20, 30, 40));
        savePicture("sheet.bmp", 32, 32, makecol24(200, 100, 50));
        const std::string packed =
            test::packDatafile(art, perObject ? "perObject.dat" : "whole.dat", "BMP",
                               {"background.bmp", "sheet.bmp"}, {perObject ? "-c1" : "-c2", "-s1"});
        fs::copy_file(packed, folder.path("data.dat"), fs::copy_options::overwrite_existing);
        folder.write("charparts.txt", catalogue);
        folder.write("sprits.txt", sprites);
        document.emplace(DataFiles::inFolder(folder.root().string()));
        ASSERT_EQ(document->getDatafile().entries.size(), 2u);
    }

    void savePicture(const std::string& name, int width, int height, int colour) {
        const Owned picture(test::makeBitmap(width, height, colour));
        ASSERT_EQ(save_bitmap(art.path(name).c_str(), picture.get(), nullptr), 0);
    }

    FixtureFolder art;
    FixtureFolder folder;
    test::PauseCounter pauses;
    std::optional<EditorDocument> document;
};

TEST_F(EditEdges, RemovingTheLastSlotPartOrSpriteSelectsTheOneBeforeAndUndoSelectsItAgain) {
    open(true);
    const struct {
        const char* name;
        void (*select)(EditorDocument&);
        EditorDocument::Outcome (*remove)(EditorDocument&);
        // What the removal changes of the selection.
        void (*change)(Selection&);
    } cases[] = {
        {"the last of four slots", [](EditorDocument& d) { d.selectSprite(0), d.selectSlot(3); },
         [](EditorDocument& d) {
             return d.commit(Needs::slot, [&] { return d.spriteEdits().removeSlot(); });
         },
         [](Selection& s) { s.slot = 2; }},
        {"the only slot", [](EditorDocument& d) { d.selectSprite(1), d.selectSlot(0); },
         [](EditorDocument& d) {
             return d.commit(Needs::slot, [&] { return d.spriteEdits().removeSlot(); });
         },
         [](Selection& s) { s.slot = -1; }},
        {"the last of three parts", [](EditorDocument& d) { d.selectSprite(1), d.selectPart(2); },
         [](EditorDocument& d) {
             return d.commit(Needs::part,
                             [&] { return d.catalogueEdits().remove(*d.getSelection().part, std::nullopt); });
         },
         [](Selection& s) { s.part = 1; }},
        {"the last of two sprites", [](EditorDocument& d) { d.selectSprite(1); },
         [](EditorDocument& d) {
             return d.commit(Needs::sprite,
                             [&] { return d.spriteEdits().remove(d.animationEdits(), false); });
         },
         [](Selection& s) { s.sprite = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.select(*document);
        const Selection before = document->getSelection();
        const EditorDocument::Outcome outcome = c.remove(*document);
        ASSERT_TRUE(outcome.changed) << outcome.message;
        // Still inside the lists the selection names.
        Selection after = before;
        c.change(after);
        EXPECT_EQ(document->getSelection(), after);
        // Something else selected by hand in between: undo gives back what was selected before.
        document->selectSprite(0);
        document->selectSlot(0);
        ASSERT_TRUE(document->undo());
        EXPECT_EQ(document->getSelection(), before);
        ASSERT_TRUE(document->redo());
        EXPECT_EQ(document->getSelection(), after);
        ASSERT_TRUE(document->undo());
    }
}

TEST_F(EditEdges, APictureBroughtInIsStoredAsTheDatafilesOtherEntriesAre) {
    for (const bool perObject : {true, false}) {
        SCOPED_TRACE(perObject ? "entries packed each on their own" : "the file packed as a whole");
        open(perObject);
        savePicture("new.bmp", 24, 20, makecol24(1, 2, 3));
        savePicture("wide.bmp", 700, 500, makecol24(4, 5, 6));
        ASSERT_TRUE(document->commit(document->sheetEdits().add(art.path("new.bmp"))).changed);
        ASSERT_TRUE(document->commit(document->sheetEdits().replace(1, art.path("new.bmp"))).changed);
        ASSERT_TRUE(document->commit(document->sheetEdits().replaceBackground(art.path("wide.bmp"))).changed);
        ASSERT_TRUE(document->save(true).changed);
        DatafileContents saved;
        std::string error;
        ASSERT_TRUE(saved.read(folder.path("data.dat"), error)) << error;
        ASSERT_EQ(saved.entries.size(), 3u);
        EXPECT_EQ(saved.packing, perObject ? DatafilePacking::perObject : DatafilePacking::whole);
        for (std::size_t i = 0; i < saved.entries.size(); ++i) {
            EXPECT_EQ(saved.entries[i].packed, perObject) << "entry " << i << " " << saved.entries[i].name;
        }
    }
}

TEST_F(EditEdges, ABackgroundMustBeAtLeast640By480OnEachSide) {
    open(true);
    const struct {
        int width;
        int height;
        bool taken;
    } cases[] = {{639, 480, false}, {640, 479, false}, {640, 480, true}};
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        savePicture(size + ".bmp", c.width, c.height, makecol24(9, 9, 9));
        const EditorDocument::Outcome outcome =
            document->commit(document->sheetEdits().replaceBackground(art.path(size + ".bmp")));
        EXPECT_EQ(outcome.changed, c.taken) << outcome.message;
        if (!c.taken) {
            EXPECT_EQ(outcome.message,
                      art.path(size + ".bmp") + " is " + size + ": the background must be at least 640x480");
        }
    }
}

// A finding's line and column lead to the byte they name: the separator just before a slot is still
// the slot before it (or the record's head), the slot's first byte is the slot.
TEST_F(EditEdges, AFindingsColumnLeadsToTheRecordAndSlotOfThatByte) {
    open(true);
    // Line 2 is sprite 1: "1,0,32,32,4," then slots at columns 13, 19, 27 and 34, and its line
    // feed at column 42.
    const struct {
        std::size_t line;
        std::size_t column;
        std::size_t sprite;
        int slot;
    } cases[] = {
        {2, 1, 0, -1}, {2, 12, 0, -1}, {2, 13, 0, 0}, {2, 18, 0, 0}, {2, 19, 0, 1},
        {2, 26, 0, 1}, {2, 27, 0, 2},  {2, 33, 0, 2}, {2, 34, 0, 3}, {2, 42, 0, 3},
        {3, 1, 1, -1}, {3, 12, 1, -1}, {3, 13, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column));
        const std::optional<Selection> place = document->placeOf(
            Finding{folder.path("sprits.txt"), c.line, c.column, Finding::Severity::error, "x"});
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(place->sprite, c.sprite);
        EXPECT_EQ(place->slot, c.slot);
    }
}

// After data.dat is saved, what stands on disk is what the editor wrote: no outside change to ask
// about, and the next save is not refused for one.
TEST_F(EditEdges, ASavedDatafileIsNoOutsideChange) {
    open(true);
    savePicture("new.bmp", 24, 20, makecol24(1, 2, 3));
    ASSERT_TRUE(document->commit(document->sheetEdits().add(art.path("new.bmp"))).changed);
    const EditorDocument::Outcome saved = document->save();
    ASSERT_TRUE(saved.changed) << saved.message;
    EXPECT_EQ(document->changedOnDisk(), std::vector<std::string>{});
    ReloadOffer offer;
    EXPECT_EQ(offer.question(*document), std::nullopt);
    ASSERT_TRUE(document->commit(document->sheetEdits().remove(2)).changed);
    const EditorDocument::Outcome again = document->save();
    EXPECT_TRUE(again.changed) << again.message;
    EXPECT_EQ(document->changedOnDisk(), std::vector<std::string>{});
}

// A change kept once is asked about again when it comes back after the files stood as the editor
// left them: keeping it was about that change, not about those contents for ever.
TEST_F(EditEdges, AKeptOutsideChangeIsForgottenOnceTheFilesAreAsTheEditorLeftThem) {
    open(true);
    ReloadOffer offer;
    const std::string changed = "1,\n7,0,0,0,0,\n";
    folder.write("sprits.txt", changed);
    ASSERT_TRUE(offer.question(*document).has_value());
    offer.keep();
    EXPECT_EQ(offer.question(*document), std::nullopt) << "kept";
    folder.write("sprits.txt", sprites);
    EXPECT_EQ(offer.question(*document), std::nullopt) << "as opened";
    folder.write("sprits.txt", changed);
    const std::optional<ReloadOffer::Question> question = offer.question(*document);
    ASSERT_TRUE(question.has_value()) << "the same change, made again";
    EXPECT_EQ(question->files, std::vector<std::string>{folder.path("sprits.txt")});
}

} // namespace
} // namespace partsprite
