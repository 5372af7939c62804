// A data folder as a user starts one (a background, one sheet, nothing in the catalogue): the
// sheet view opens on that sheet, and the first part comes from one of its cells.
#include "data/SpritePartList.h"
#include "data/StagedFile.h"
#include "editor/EditorDocument.h"
#include "editor/SheetView.h"
#include "folder/DatafileContents.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "platform/DatafileEntries.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <optional>
#include <string>

namespace partsprite {
namespace {

using Needs = EditorDocument::Needs;

using test::FixtureFolder;
using Owned = std::unique_ptr<BITMAP, BitmapDeleter>;

class FirstPart : public ::testing::Test {
protected:
    // The folder `partsprite-tool new` and `sheets add` give: entry 0 the background, entry 1 a
    // sheet of 64x32 whose left cell is drawn and right cell is mask colour.
    void SetUp() override {
        const Owned background(test::makeBitmap(640, 480, makecol24(20, 30, 40)));
        const Owned sheet(test::makeBitmap(64, 32, makecol24(255, 0, 255)));
        rectfill(sheet.get(), 0, 0, 31, 31, makecol24(200, 100, 50));
        DatafileContents contents;
        contents.entries.push_back(DatafileContents::bitmapEntry(background.get(), "BACKGROUND", "", false));
        contents.entries.push_back(
            DatafileContents::bitmapEntry(sheet.get(), "SHEET_PNG", "sheet.png", false));
        StagedFile staged(folder.path("data.dat"));
        ASSERT_TRUE(contents.writeTo(staged) && staged.commit()) << staged.error();
        folder.write("charparts.txt", "0,\n");
        folder.write("sprits.txt", "0,\n");
        data.reset(load_datafile(folder.path("data.dat").c_str()));
        ASSERT_NE(data, nullptr);
        document.emplace(DataFiles::inFolder(folder.root().string()), data.get());
    }

    FixtureFolder folder;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    std::optional<EditorDocument> document;
};

TEST_F(FirstPart, TheSheetViewStartsOnTheOnlySheet) {
    const SheetView view;
    EXPECT_EQ(view.sheet, 1);
    EXPECT_LT(view.sheet, DatafileEntries::count(data.get()));
    EXPECT_EQ(data.get()[view.sheet].type, DAT_BITMAP);
}

TEST_F(FirstPart, OneCellOfTheSheetBecomesTheFirstPartAndIsSaved) {
    EditorDocument& doc = *document;
    ASSERT_TRUE(doc.getParts().empty());
    EXPECT_FALSE(doc.getSelection().part.has_value());
    // Re-pointing needs a chosen part, which an empty catalogue cannot give.
    EXPECT_FALSE(doc.commit(Needs::part,
                            [&] { return doc.catalogueEdits().repoint(*doc.getSelection().part, 1, 0, 0); })
                     .changed);
    const std::vector<EditorDocument::Cell> left{{0, 0}};
    EXPECT_EQ(doc.maskOnlyCells(1, left, 32, 32).size(), 0u);
    EXPECT_EQ(doc.maskOnlyCells(1, {{1, 0}}, 32, 32).size(), 1u);
    const EditorDocument::Outcome made = doc.commit(doc.catalogueEdits().make(1, left, 32, 32, "part"));
    ASSERT_TRUE(made.changed) << made.message;
    ASSERT_EQ(doc.getParts().size(), 1u);
    const SpritePart& part = doc.getParts()[0];
    EXPECT_EQ(part.getName(), "part1");
    EXPECT_EQ(part.getId(), 1);
    EXPECT_EQ(part.getSheetIndex(), 1);
    EXPECT_EQ(part.getColumn(), 0);
    EXPECT_EQ(part.getRow(), 0);
    EXPECT_EQ(part.getWidth(), 32);
    EXPECT_EQ(doc.getSelection().part, 0u);
    // Chosen now, it can be re-pointed, and undo takes both steps back to the empty catalogue.
    EXPECT_TRUE(doc.commit(Needs::part,
                           [&] { return doc.catalogueEdits().repoint(*doc.getSelection().part, 1, 1, 0); })
                    .changed);
    EXPECT_TRUE(doc.undo());
    EXPECT_TRUE(doc.undo());
    EXPECT_TRUE(doc.getParts().empty());
    ASSERT_TRUE(doc.redo());
    ASSERT_TRUE(doc.save().changed);
    SpritePartList saved;
    saved.load(folder.path("charparts.txt").c_str());
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.findPart(1), part);
}

} // namespace
} // namespace partsprite
