// The sizes at the edge of what new and background take, and how a picture brought in is stored
// beside entries packed each on their own: run as a user runs the tool.
#include "folder/DatafileContents.h"
#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"
#include "support/PackedDatafile.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using test::runTool;
using Owned = std::unique_ptr<BITMAP, BitmapDeleter>;

void savePicture(const std::string& path, int width, int height) {
    const Owned picture(create_bitmap_ex(24, width, height));
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            putpixel(picture.get(), x, y, makecol24(x & 255, y & 255, (x + y) & 255));
        }
    }
    const int failed = path.ends_with(".png") ? save_png(path.c_str(), picture.get(), nullptr)
                                              : save_bitmap(path.c_str(), picture.get(), nullptr);
    ASSERT_EQ(failed, 0) << path;
}

// A background and one sheet, packed by the library's dat tool each on its own, as dat -c1 stores
// them; the catalogue and list are empty.
class SheetLimits : public ::testing::Test {
protected:
    void SetUp() override {
        savePicture(art.path("background.bmp"), 640, 480);
        savePicture(art.path("sheet.bmp"), 32, 32);
        test::packDatafile(art, "data.dat", "BMP", {"background.bmp", "sheet.bmp"}, {"-c1", "-s1"});
        fs::copy_file(art.path("data.dat"), data.path("data.dat"));
        data.write("charparts.txt", "0,\n");
        data.write("sprits.txt", "0,\n");
    }

    FixtureFolder art;
    FixtureFolder data;
};

TEST_F(SheetLimits, ABackgroundMustBeAtLeast640By480OnEachSide) {
    const struct {
        int width;
        int height;
        bool taken;
    } cases[] = {{640, 480, true}, {639, 480, false}, {640, 479, false}, {641, 481, true}};
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const std::string picture = art.path(size + ".png");
        savePicture(picture, c.width, c.height);
        const std::string refusal = picture + " is " + size + ": the background must be at least 640x480";

        const std::string made = art.path("made " + size);
        const test::ToolRun fresh = runTool({"new", made, "--background", picture}, art.root());
        EXPECT_EQ(fresh.status, c.taken ? 0 : 1) << fresh.output;
        EXPECT_EQ(fs::exists(made), c.taken);
        if (!c.taken) {
            EXPECT_EQ(fresh.lines, std::vector<std::string>{"partsprite-tool new: " + refusal});
        }

        const std::string before = data.read("data.dat");
        const test::ToolRun replaced = runTool({"background", data.root().string(), picture}, art.root());
        EXPECT_EQ(replaced.status, c.taken ? 0 : 1) << replaced.output;
        if (c.taken) {
            EXPECT_EQ(
                runTool({"sheets", data.root().string()}, art.root()).lines.at(0).substr(0, 6 + size.size()),
                "0 BMP " + size);
        } else {
            EXPECT_EQ(replaced.lines, std::vector<std::string>{"partsprite-tool background: " + refusal});
            EXPECT_TRUE(data.read("data.dat") == before) << "data.dat was changed";
        }
    }
}

// A picture brought into a datafile whose entries are packed each on their own is packed too, so
// that the file keeps one way of storing them; entries packed as a whole file are not packed again.
TEST_F(SheetLimits, APictureBroughtInIsStoredAsTheFilesOtherEntriesAre) {
    savePicture(art.path("wide.png"), 800, 600);
    savePicture(art.path("new.png"), 24, 20);
    const fs::path whole = data.root() / "whole";
    fs::create_directory(whole);
    test::packDatafile(art, "whole.dat", "BMP", {"background.bmp", "sheet.bmp"}, {"-c2", "-s1"});
    fs::copy_file(art.path("whole.dat"), whole / "data.dat");
    fs::copy_file(data.path("charparts.txt"), whole / "charparts.txt");
    fs::copy_file(data.path("sprits.txt"), whole / "sprits.txt");
    const struct {
        const char* name;
        fs::path folder;
        bool packed;
    } folders[] = {{"packed each on its own", data.root(), true}, {"packed as a whole", whole, false}};
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        const std::string folder = f.folder.string();
        ASSERT_EQ(runTool({"background", folder, art.path("wide.png")}, art.root()).status, 0);
        ASSERT_EQ(runTool({"sheets", "add", folder, art.path("new.png")}, art.root()).status, 0);
        ASSERT_EQ(runTool({"sheets", "replace", folder, "1", art.path("new.png")}, art.root()).status, 0);
        DatafileContents contents;
        std::string error;
        ASSERT_TRUE(contents.read((f.folder / "data.dat").string(), error)) << error;
        ASSERT_EQ(contents.entries.size(), 3u);
        for (std::size_t i = 0; i < contents.entries.size(); ++i) {
            EXPECT_EQ(contents.entries[i].packed, f.packed)
                << "entry " << i << " " << contents.entries[i].name;
        }
    }
}

} // namespace
} // namespace partsprite
