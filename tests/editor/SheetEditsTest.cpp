// The Sheets menu's edits in the document: each one step that undo and redo take back and forth,
// the refusals changing nothing, and the save of data.dat with the text files all or nothing.
#include "data/StagedFile.h"
#include "editor/EditorDocument.h"
#include "folder/DatafileContents.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "platform/DatafileEntries.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <sys/resource.h>

#include <csignal>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using Needs = EditorDocument::Needs;

using test::FixtureFolder;
using Owned = std::unique_ptr<BITMAP, BitmapDeleter>;

// SetUp is also called by hand at the start of each case, rewriting every file and replacing the
// document, so each case starts anew.
class SheetEdits : public ::testing::Test {
protected:
    // A background and two sheets; part "low" is on sheet 1, part "high" on sheet 2.
    void SetUp() override {
        // 640x480 is the least a background may be, as the "small background" refusal shows.
        const Owned background(test::makeBitmap(640, 480, makecol24(20, 30, 40)));
        const Owned first(test::makeBitmap(64, 32, makecol24(200, 100, 50)));
        const Owned second(test::makeBitmap(32, 32, makecol24(10, 200, 10)));
        DatafileContents contents;
        // Entry 0 is the background. Entries 1 and 2 are the sheets that the catalogue's sheet
        // numbers count.
        contents.entries.push_back(DatafileContents::bitmapEntry(background.get(), "BACKGROUND", "", false));
        contents.entries.push_back(
            DatafileContents::bitmapEntry(first.get(), "FIRST_BMP", "first.bmp", false));
        contents.entries.push_back(
            DatafileContents::bitmapEntry(second.get(), "SECOND_BMP", "second.bmp", false));
        StagedFile staged(folder.path("data.dat"));
        ASSERT_TRUE(contents.writeTo(staged) && staged.commit()) << staged.error();
        // Part "low" (id 1) is on sheet 1 and part "high" (id 2) on sheet 2. The sprite below uses
        // both of them.
        folder.write("charparts.txt", "2,\nlow\n1,1,0,0,32,32,\nhigh\n2,2,0,0,32,32,\n");
        folder.write("sprits.txt", "1,\n1,0,32,32,2,1,0,0,2,8,-40,\n");
        // sheet.bmp is added or swapped in, wide.bmp is a large enough background, and small.bmp
        // is too small for one.
        savePicture("sheet.bmp", 48, 16, makecol24(1, 2, 3));
        savePicture("wide.bmp", 700, 500, makecol24(4, 5, 6));
        savePicture("small.bmp", 320, 240, makecol24(7, 8, 9));
        // Its name says png but its bytes are text, so it is refused by content, not by name.
        folder.write("text.png", "not a picture at all\n");
        // This is the opening state of the three files. onDisk() is compared with it to show that
        // nothing was written.
        opened = {folder.read("data.dat"), folder.read("charparts.txt"), folder.read("sprits.txt")};
        document.emplace(DataFiles::inFolder(folder.root().string()));
        ASSERT_EQ(document->getDatafile().entries.size(), 3u);
    }

    void savePicture(const std::string& name, int width, int height, int colour) {
        const Owned picture(test::makeBitmap(width, height, colour));
        // save_bitmap returns 0 on success. A failed ASSERT only leaves this helper, not the test.
        ASSERT_EQ(save_bitmap(folder.path(name).c_str(), picture.get(), nullptr), 0);
    }

    std::vector<std::string> onDisk() const {
        return {folder.read("data.dat"), folder.read("charparts.txt"), folder.read("sprits.txt")};
    }

    // The entries' NAMEs and bitmap widths, as the views' datafile holds them.
    static std::vector<std::string> shown(DATAFILE* data) {
        std::vector<std::string> names;
        for (int i = 0; i < DatafileEntries::count(data); ++i) {
            const BITMAP* picture = static_cast<const BITMAP*>(data[i].dat);
            names.push_back(std::string(get_datafile_property(&data[i], DAT_ID('N', 'A', 'M', 'E'))) + ":" +
                            std::to_string(picture->w));
        }
        return names;
    }

    std::vector<int> sheetsOfParts() const {
        std::vector<int> sheets;
        for (const SpritePart& part : document->getParts()) {
            sheets.push_back(part.getSheetIndex());
        }
        return sheets;
    }

    FixtureFolder folder;
    std::vector<std::string> opened;
    std::optional<EditorDocument> document;
};

TEST_F(SheetEdits, EachEditIsOneStepThatUndoAndRedoTakeBackAndForth) {
    struct Case {
        const char* name;
        std::function<EditorDocument::Outcome(EditorDocument&, const FixtureFolder&)> edit;
        std::vector<std::string> shownAfter;
        std::vector<int> partSheetsAfter;
    };
    const std::vector<Case> cases{
        {"add",
         [](EditorDocument& d, const FixtureFolder& f) {
             // The new entry goes last, named after its file, as SHEET_BMP shows. The parts keep
             // their sheets.
             return d.commit(d.sheetEdits().add(f.path("sheet.bmp")));
         },
         {"BACKGROUND:640", "FIRST_BMP:64", "SECOND_BMP:32", "SHEET_BMP:48"},
         {1, 2}},
        {"replace",
         [](EditorDocument& d, const FixtureFolder& f) {
             // Sheet 2 is replaced in place. Its part "high" keeps sheet number 2.
             return d.commit(d.sheetEdits().replace(2, f.path("sheet.bmp")));
         },
         {"BACKGROUND:640", "FIRST_BMP:64", "SHEET_BMP:48"},
         {1, 2}},
        {"background",
         [](EditorDocument& d, const FixtureFolder& f) {
             // The background is swapped at entry 0, and the sheets keep their numbers.
             return d.commit(d.sheetEdits().replaceBackground(f.path("wide.bmp")));
         },
         {"WIDE_BMP:700", "FIRST_BMP:64", "SECOND_BMP:32"},
         {1, 2}},
        {"remove, the later part moving down",
         [](EditorDocument& d, const FixtureFolder&) {
             // Sheet 1 holds "low": it goes to sheet 2 first, in a step of its own.
             d.selectPart(0);
             // The arguments are the sheet, column, row, width and height, as in the catalogue
             // lines. Once "low" is on sheet 2, sheet 1 is unused and may go; "high" then moves
             // down to sheet 1.
             d.commit(Needs::part,
                      [&] { return d.catalogueEdits().setCell(*d.getSelection().part, 2, 0, 0, 32, 32); });
             return d.commit(d.sheetEdits().remove(1));
         },
         {"BACKGROUND:640", "SECOND_BMP:32"},
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const EditorDocument::Outcome outcome = c.edit(*document, folder);
        ASSERT_TRUE(outcome.changed) << outcome.message;
        ASSERT_NE(document->getData(), nullptr);
        EXPECT_EQ(shown(document->getData()), c.shownAfter);
        EXPECT_EQ(sheetsOfParts(), c.partSheetsAfter);
        // The edit reports sheet changes, which the views reload from.
        EXPECT_TRUE(document->takeChanges().has(ChangeMask::sheets));
        const std::vector<unsigned char> edited = document->getDatafile().contents();
        ASSERT_TRUE(document->undo());
        EXPECT_NE(shown(document->getData()), c.shownAfter);
        ASSERT_TRUE(document->redo());
        EXPECT_EQ(shown(document->getData()), c.shownAfter);
        // Redo must rebuild the very bytes that the edit made, not only the same names.
        EXPECT_EQ(document->getDatafile().contents(), edited);
        // Back to the opening: the entries as they were stored, byte for byte.
        while (document->undo()) {
        }
        DatafileContents original;
        std::string error;
        ASSERT_TRUE(original.read(folder.path("data.dat"), error)) << error;
        EXPECT_EQ(document->getDatafile().contents(), original.contents());
        // Redoing every step lets the save below write the edit, together with the setCell step in
        // the remove case.
        while (document->redo()) {
        }
        const EditorDocument::Outcome saved = document->save();
        ASSERT_TRUE(saved.changed) << saved.message;
        EXPECT_NE(saved.message.find("data.dat"), std::string::npos) << saved.message;
        std::unique_ptr<DATAFILE, DatafileDeleter> reread(load_datafile(folder.path("data.dat").c_str()));
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(shown(reread.get()), c.shownAfter);
        // None of the edits touch sprites, so sprits.txt is saved unchanged.
        EXPECT_EQ(folder.read("sprits.txt"), opened[2]);
    }
}

// On a full disk the changed pictures cannot be staged for the views to load: the edit, the undo or
// the redo that needs them is refused, and the views keep the pictures they had, so that nothing
// is drawn from a datafile that is not there.
TEST_F(SheetEdits, AStepWhosePicturesCannotBeStagedIsRefusedAndTheViewsKeepTheirs) {
    // Adding first leaves a step whose undo also needs pictures staged.
    ASSERT_TRUE(document->commit(document->sheetEdits().add(folder.path("sheet.bmp"))).changed);
    const std::vector<std::string> added = shown(document->getData());
    const std::string report = test::reportFromChild([&] {
        // Every write past 16 bytes fails with EFBIG, as on a disk that is full.
        std::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and hard limits are 16 bytes, so no picture can be written.
        const rlimit limit{16, 16};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return std::string("the file size limit could not be set");
        }
        std::string seen;
        const auto views = [&](const char* step) {
            if (document->getData() == nullptr) {
                seen += std::string(step) + ": no datafile to draw; ";
            } else if (shown(document->getData()) != added) {
                seen += std::string(step) + ": the views show other pictures; ";
            }
        };
        const EditorDocument::Outcome background =
            document->commit(document->sheetEdits().replaceBackground(folder.path("wide.bmp")));
        if (background.changed || background.message.find("nothing was changed") == std::string::npos) {
            seen += "the background was taken: " + background.message + "; ";
        }
        views("background");
        // The datafile must still hold the added sheet: four entries, with the old background
        // first.
        if (document->getDatafile().entries.size() != 4 ||
            document->getDatafile().entries[0].name != "BACKGROUND") {
            seen += "the entries changed; ";
        }
        // Undoing the add would change the pictures too, so it must be refused as well.
        if (document->undo()) {
            seen += "the undo was taken; ";
        }
        views("undo");
        // The refused undo must stay in the history so that it can be tried again.
        if (!document->canUndo() || document->getDatafile().entries.size() != 4) {
            seen += "the undone step is lost; ";
        }
        return seen.empty() ? std::string("kept") : seen;
    });
    EXPECT_EQ(report, "kept");
}

TEST_F(SheetEdits, RefusalsLeaveTheDocumentAndItsHistoryAsTheyWere) {
    struct Case {
        const char* name;
        std::function<EditorDocument::Outcome(EditorDocument&, const FixtureFolder&)> edit;
        const char* saying;
    };
    const std::vector<Case> cases{
        {"a text file named .png",
         [](EditorDocument& d, const FixtureFolder& f) {
             return d.commit(d.sheetEdits().add(f.path("text.png")));
         },
         "is not a picture"},
        {"a missing file",
         [](EditorDocument& d, const FixtureFolder& f) {
             return d.commit(d.sheetEdits().add(f.path("none.png")));
         },
         "none.png"},
        {"a small background",
         [](EditorDocument& d, const FixtureFolder& f) {
             return d.commit(d.sheetEdits().replaceBackground(f.path("small.bmp")));
         },
         "is 320x240: the background must be at least 640x480"},
        {"replacing entry 0",
         [](EditorDocument& d, const FixtureFolder& f) {
             // Entry 0 is the background, and a sheet can only be replaced through
             // replaceBackground.
             return d.commit(d.sheetEdits().replace(0, f.path("sheet.bmp")));
         },
         "'0' is not a sheet of"},
        {"replacing past the end",
         [](EditorDocument& d, const FixtureFolder& f) {
             // There are two sheets, so 3 is past the end.
             return d.commit(d.sheetEdits().replace(3, f.path("sheet.bmp")));
         },
         "from 1 to 2"},
        {"removing a used sheet",
         [](EditorDocument& d, const FixtureFolder&) { return d.commit(d.sheetEdits().remove(2)); },
         "sheet 2 is still used by 1 part: high; move or remove them first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::vector<unsigned char> before = document->getDatafile().contents();
        const std::vector<int> partSheets = sheetsOfParts();
        // Clears whatever opening the document recorded, so the check below sees only this edit's
        // changes.
        document->takeChanges();
        const EditorDocument::Outcome outcome = c.edit(*document, folder);
        EXPECT_FALSE(outcome.changed);
        EXPECT_NE(outcome.message.find(c.saying), std::string::npos) << outcome.message;
        EXPECT_EQ(document->getDatafile().contents(), before);
        EXPECT_EQ(sheetsOfParts(), partSheets);
        // A refusal adds no step to undo.
        EXPECT_FALSE(document->canUndo());
        EXPECT_FALSE(document->isModified());
        EXPECT_FALSE(document->takeChanges().has(ChangeMask::sheets));
        // The files on disk were never touched.
        EXPECT_EQ(onDisk(), opened);
    }
}

// The counter lives across calls. In the save below, the first rename (the datafile) passes, and
// the second (the catalogue) fails with ENOSPC.
int failRename(const char*, const char*) {
    static int calls = 0;
    // The datafile goes in first; the catalogue's replacement fails after it.
    if (++calls % 2 == 0) {
        errno = ENOSPC;
        return -1;
    }
    return 0;
}

TEST_F(SheetEdits, ASaveThatFailsPartWayLeavesEveryOldFile) {
    // Removing sheet 1 changes data.dat and the catalogue (the part on sheet 2 moves down).
    document->selectPart(0);
    // Removing "low" leaves sheet 1 unused. A used sheet is refused, as the refusal test shows.
    ASSERT_TRUE(document
                    ->commit(Needs::part,
                             [&] {
                                 return document->catalogueEdits().remove(*document->getSelection().part,
                                                                          std::optional<std::int32_t>(2));
                             })
                    .changed);
    ASSERT_TRUE(document->commit(document->sheetEdits().remove(1)).changed);
    // The rename function is passed in, so the failure comes partway through, after data.dat is
    // already in place.
    const EditorDocument::Outcome saved = document->save(false, &failRename);
    EXPECT_FALSE(saved.changed);
    EXPECT_NE(saved.message.find("nothing was changed"), std::string::npos) << saved.message;
    // data.dat is back to its old bytes too, though its own rename had passed.
    EXPECT_EQ(onDisk(), opened);
    // The edits are still unsaved, so nothing is lost for the next try.
    EXPECT_TRUE(document->isModified());
    // The edits are kept, and the next save writes them all.
    const EditorDocument::Outcome again = document->save();
    ASSERT_TRUE(again.changed) << again.message;
    EXPECT_NE(folder.read("data.dat"), opened[0]);
    EXPECT_NE(folder.read("charparts.txt"), opened[1]);
    EditorDocument reopened(DataFiles::inFolder(folder.root().string()));
    // The two remaining entries are the background and the old sheet 2, which is now sheet 1,
    // where part "high" stands.
    EXPECT_EQ(reopened.getDatafile().entries.size(), 2u);
    ASSERT_EQ(reopened.getParts().size(), 1u);
    EXPECT_EQ(reopened.getParts()[0].getSheetIndex(), 1);
}

TEST_F(SheetEdits, AnOutsideChangeOfTheDatafileIsNotOverwritten) {
    ASSERT_TRUE(document->commit(document->sheetEdits().add(folder.path("sheet.bmp"))).changed);
    // The file is changed under the open document, so it no longer matches what was loaded.
    folder.write("data.dat", "changed by another program");
    const EditorDocument::Outcome saved = document->save();
    EXPECT_FALSE(saved.changed);
    EXPECT_NE(saved.message.find("data.dat"), std::string::npos) << saved.message;
    // The save is refused rather than overwriting the other program's data.dat.
    EXPECT_EQ(folder.read("data.dat"), "changed by another program");
}

} // namespace
} // namespace partsprite
