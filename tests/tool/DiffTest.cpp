// The comparison of two data folders' sprites on fixtures made from the sample: each kind of
// change names exactly the sprites it touches, and the contact sheet marks changed pixels.
#include "folder/DataFiles.h"
#include "folder/LoadedFolder.h"
#include "platform/DatafileDeleter.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/PackedDatafile.h"
#include "support/PauseCounter.h"
#include "tool/SpriteDiff.h"
#include "tool/ToolRun.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Replaces only the first occurrence of `from`; when it is absent, the test is marked failed but
// goes on with the text unchanged, so a stale pattern cannot quietly leave a case identical to the
// sample.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The sample's datafile packed anew by the dat tool, with `change` applied to the pictures first.
std::string repacked(const test::FixtureFolder& folder,
                     const std::function<void(std::vector<BITMAP*>&)>& change) {
    const std::unique_ptr<DATAFILE, DatafileDeleter> data(load_datafile((sampleData / "data.dat").c_str()));
    EXPECT_NE(data, nullptr);
    std::vector<BITMAP*> pictures;
    // Every entry before the DAT_END terminator is taken as a bitmap, in datafile order, so
    // `pictures[2]` is the third entry.
    for (DATAFILE* entry = data.get(); entry->type != DAT_END; ++entry) {
        pictures.push_back(static_cast<BITMAP*>(entry->dat));
    }
    // The change edits the loaded bitmaps in place before they are saved, which is how it reaches
    // the repacked file.
    change(pictures);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Names carry the entry's index so that the packed order matches the original.
        names.push_back("entry" + std::to_string(i) + ".bmp");
        EXPECT_EQ(save_bmp(folder.path(names.back()).c_str(), pictures[i], nullptr), 0);
    }
    return test::readFile(test::packDatafile(folder, "repacked.dat", "BMP", names, {"-c2", "-s1"}));
}

// Counts pixels equal to the pure mark red in 24-bit packing, so it only finds marks on a 24-bit
// sheet.
int redPixels(BITMAP* picture) {
    int count = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            count += getpixel(picture, x, y) == makecol24(SpriteDiff::markRed, 0, 0) ? 1 : 0;
        }
    }
    return count;
}

TEST(SpriteDiffTest, EachChangeNamesTheSpritesItTouches) {
    test::PauseCounter noPauses;
    test::FixtureFolder folder;
    const std::string parts = test::readFile(sampleData / "charparts.txt");
    const std::string sprites = test::readFile(sampleData / "sprits.txt");
    const std::string data = test::readFile(sampleData / "data.dat");
    // Sprite 3 is the cat, alone on sheet 2.
    const std::string recoloured = repacked(folder, [](std::vector<BITMAP*>& pictures) {
        // Index 2 is the sheet that the comment above gives to the cat.
        BITMAP* pets = pictures.at(2);
        for (int y = 0; y < pets->h; ++y) {
            for (int x = 0; x < pets->w; ++x) {
                const int c = getpixel(pets, x, y);
                // Magenta is Allegro's mask colour, so transparent pixels stay transparent.
                if (c != makecol24(255, 0, 255)) {
                    // Rotates the channels: for example (200, 100, 50) becomes (50, 200, 100).
                    // Grey pixels, whose channels are equal, come out unchanged.
                    putpixel(pets, x, y, makecol24(getb24(c), getr24(c), getg24(c)));
                }
            }
        }
    });
    // Sprite 2's line up to its second triple, part 2 at (8, -40); the move case rewrites x to 10,
    // two pixels right.
    const std::string sprite2 = "2,0,32,32,5,1,0,0,2,8,-40,";

    struct Case {
        const char* name;
        std::string sprites;
        std::string data;
        // The id lists are compared whole with EXPECT_EQ, so both their order and their contents
        // must match.
        std::vector<std::int32_t> added;
        std::vector<std::int32_t> removed;
        std::vector<std::int32_t> changed;
    };
    // The add and remove cases rewrite the count line, which must be the first "3,\n" in the file,
    // so that the count agrees with the records.
    const Case cases[] = {
        {"nothing changed", sprites, data, {}, {}, {}},
        {"sprite 2's torso moved 2 pixels",
         replaced(sprites, sprite2, "2,0,32,32,5,1,0,0,2,10,-40,"),
         data,
         {},
         {},
         {2}},
        {"the cat's sheet recoloured", sprites, recoloured, {}, {}, {3}},
        {"a sprite added", replaced(sprites, "3,\n", "4,\n") + "4,0,32,32,1,6,0,0,\n", data, {4}, {}, {}},
        {"a sprite removed",
         replaced(replaced(sprites, "3,0,32,32,1,7,0,0,\n", ""), "3,\n", "2,\n"),
         data,
         {},
         {3},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are rewritten on every case, overwriting the previous case's files; the old
        // side is always the sample.
        std::filesystem::create_directories(folder.root() / "old");
        std::filesystem::create_directories(folder.root() / "new");
        folder.write("old/charparts.txt", parts);
        folder.write("old/sprits.txt", sprites);
        folder.write("old/data.dat", data);
        folder.write("new/charparts.txt", parts);
        folder.write("new/sprits.txt", c.sprites);
        folder.write("new/data.dat", c.data);
        LoadedFolder before(DataFiles::inFolder(folder.path("old")));
        LoadedFolder after(DataFiles::inFolder(folder.path("new")));
        ASSERT_TRUE(before.isLoaded());
        // The error text is only evaluated when the load has failed.
        ASSERT_TRUE(after.isLoaded()) << after.getErrors().front();
        const SpriteDiff::Result result = SpriteDiff::compare(before, after);
        EXPECT_EQ(result.added, c.added);
        EXPECT_EQ(result.removed, c.removed);
        EXPECT_EQ(result.changed, c.changed);
        ASSERT_NE(result.sheet, nullptr);
        // A nonempty `changed` list must come with marked pixels on the sheet, and an empty one
        // with none.
        if (c.changed.empty()) {
            EXPECT_EQ(redPixels(result.sheet.get()), 0) << "nothing is marked where nothing changed";
        } else {
            EXPECT_GT(redPixels(result.sheet.get()), 0) << "the changed pixels are marked";
        }
    }
}

TEST(SpriteDiffTest, TheToolPrintsTheIdsAndEndsWithWhatADataRepositoryNeeds) {
    test::FixtureFolder folder;
    const std::string sprites = test::readFile(sampleData / "sprits.txt");
    for (const char* side : {"old", "new"}) {
        std::filesystem::create_directories(folder.root() / side);
        for (const char* file : {"charparts.txt", "sprits.txt", "data.dat"}) {
            // copy_file throws if the destination exists, so this setup runs once, on a fresh
            // folder.
            std::filesystem::copy_file(sampleData / file, folder.root() / side / file);
        }
    }
    struct Case {
        const char* name;
        std::string newSprites; // empty: no sprits.txt in the new folder
        int status;
        std::vector<std::string> lines;
    };
    // The nested replacements of the same pattern move sprite 1's torso first; the second call
    // then finds sprite 2's as the next first match. Status 0 means equal, 1 means differing
    // (removal included) and 2 means an unreadable folder.
    const Case cases[] = {
        {"nothing differs", sprites, 0, {"added: none", "removed: none", "changed: none"}},
        {"sprites 1 and 2 moved their torso, sprite 4 added",
         replaced(replaced(replaced(sprites, ",2,8,-40,", ",2,9,-40,"), ",2,8,-40,", ",2,9,-40,"), "3,\n",
                  "4,\n") +
             "4,0,32,32,1,6,0,0,\n",
         1,
         {"added: 4", "removed: none", "changed: 1, 2"}},
        // A data repository that deletes a sprite must be told so by the status too.
        {"sprite 3 removed",
         replaced(replaced(sprites, "3,0,32,32,1,7,0,0,\n", ""), "3,\n", "2,\n"),
         1,
         {"added: none", "removed: 3", "changed: none"}},
        {"the new folder cannot be read", "", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both files before each case lets the empty-sprites case leave the new folder
        // without sprits.txt, and makes the sheet check reflect this run only; remove does not
        // throw when a file is absent.
        std::filesystem::remove(folder.root() / "new" / "sprits.txt");
        std::filesystem::remove(folder.root() / "sheet.png");
        if (!c.newSprites.empty()) {
            folder.write("new/sprits.txt", c.newSprites);
        }
        const test::ToolRun run =
            test::runTool({"render", "--diff", "old", "new", "--out", "sheet.png"}, folder.root());
        EXPECT_EQ(run.status, c.status) << run.output;
        // In the unreadable case no sheet may be written and no lines are compared.
        if (c.status == 2) {
            EXPECT_NE(run.output.find("cannot read new/sprits.txt: no such file"), std::string::npos)
                << run.output;
            EXPECT_FALSE(std::filesystem::exists(folder.root() / "sheet.png"));
            continue;
        }
        EXPECT_EQ(run.lines, c.lines);
        EXPECT_TRUE(std::filesystem::exists(folder.root() / "sheet.png"));
    }
}

} // namespace
} // namespace partsprite
