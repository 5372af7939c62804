// The render command against the program's own drawing: what the tool writes must be, pixel for
// pixel, what Sprite::draw puts on a memory bitmap over the background, minus the status text.
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PauseCounter.h"
#include "tool/ToolRun.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <loadpng.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::runTool;
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Legs, head and a hat from two sheets; sprite 2 chains all three, sprite 1 shows the legs.
const char* const parts = "3,\nlegs\n1,3,0,0,32,32,\nhead\n3,3,2,0,32,32,\nhat\n6,1,0,0,32,16,\n";
const char* const sprites = "2,\n1,0,32,32,1,1,0,0,\n2,0,32,32,3,1,0,0,3,0,-36,6,0,-6,\n";

struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb&) const = default;
};

Rgb colourAt(BITMAP* bitmap, int x, int y) {
    const int pixel = getpixel(bitmap, x, y);
    const int depth = bitmap_color_depth(bitmap);
    return Rgb{getr_depth(depth, pixel), getg_depth(depth, pixel), getb_depth(depth, pixel)};
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_png_file_type();
        folder.write("charparts.txt", parts);
        folder.write("sprits.txt", sprites);
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        data.reset(load_datafile((sampleData / "data.dat").c_str()));
        ASSERT_NE(data, nullptr);
        test::PauseCounter noPauses;
        catalogue.load(folder.path("charparts.txt").c_str());
        list.load(folder.path("sprits.txt").c_str());
    }

    // The frame as the program composes it: the background, then Sprite::draw, text and all.
    Bitmap programFrame(std::int32_t id) {
        Bitmap frame(test::makeBitmap(640, 480, 0));
        blit(static_cast<BITMAP*>(data.get()[0].dat), frame.get(), 0, 0, 0, 0, 640, 480);
        test::PauseCounter noPauses;
        Sprite& sprite = list.findSprite(id);
        sprite.assemble(catalogue);
        sprite.draw(frame.get(), data.get());
        return frame;
    }

    Bitmap written(const std::string& name) {
        PALETTE palette;
        return Bitmap(load_bitmap(folder.path(name).c_str(), palette));
    }

    BITMAP* background() const { return static_cast<BITMAP*>(data.get()[0].dat); }

    // Where "drawing sprites" lands in the program's frame.
    bool inStatusText(int x, int y) const {
        return x >= 100 && x < 100 + text_length(font, "drawing sprites") && y >= 400 &&
               y < 400 + text_height(font);
    }

    FixtureFolder folder;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    SpritePartList catalogue;
    SpriteList list;
};

TEST_F(RenderTest, TheFrameIsTheProgramsDrawingWithoutTheStatusTextInEveryFormat) {
    const Bitmap expected = programFrame(2);
    int spritePixels = 0;
    for (const char* name : {"frame.png", "frame.bmp", "frame.tga", "frame.pcx"}) {
        SCOPED_TRACE(name);
        const test::ToolRun run = runTool({"render", "--sprite", "2", "--out", name}, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "");
        const Bitmap picture = written(name);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->w, 640);
        ASSERT_EQ(picture->h, 480);
        int mismatches = 0;
        spritePixels = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const Rgb want =
                    inStatusText(x, y) ? colourAt(background(), x, y) : colourAt(expected.get(), x, y);
                mismatches += colourAt(picture.get(), x, y) == want ? 0 : 1;
                spritePixels += colourAt(expected.get(), x, y) == colourAt(background(), x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    // The status text and three parts: the comparison covers a drawn sprite, not a bare background.
    EXPECT_GT(spritePixels, 3 * 32 * 16);
}

TEST_F(RenderTest, CropCutsTheFrameToWhatTheSpriteDrewPlusAMargin) {
    const Bitmap expected = programFrame(2);
    int left = 640, top = 480, right = -1, bottom = -1;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (!inStatusText(x, y) && !(colourAt(expected.get(), x, y) == colourAt(background(), x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0);
    const test::ToolRun run =
        runTool({"render", ".", "--sprite=2", "--crop", "--out", "crop.png"}, folder.root());
    ASSERT_EQ(run.status, 0) << run.output;
    const Bitmap picture = written("crop.png");
    ASSERT_NE(picture, nullptr);
    const int x0 = std::max(0, left - 8);
    const int y0 = std::max(0, top - 8);
    ASSERT_EQ(picture->w, std::min(640, right + 9) - x0);
    ASSERT_EQ(picture->h, std::min(480, bottom + 9) - y0);
    int mismatches = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            mismatches += colourAt(picture.get(), x, y) == colourAt(expected.get(), x0 + x, y0 + y) ? 0 : 1;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Drawing one sprite keeps of the sprite list only the sprite a lookup finds, and of the catalogue
// only the parts its lookups find: of two records with one id the later one, and a damaged count
// is bounded as in a whole load.
TEST_F(RenderTest, OneSpriteIsTheOneEveryLookupFinds) {
    struct Case {
        const char* name;
        const char* sprites;
        const char* parts; // the fixture's catalogue when null
    };
    const Case cases[] = {
        {"a later record repeats the id",
         "3,\n2,0,32,32,3,1,0,0,3,0,-36,6,0,-6,\n1,0,32,32,1,1,0,0,\n2,0,32,32,2,3,0,0,6,20,0,\n", nullptr},
        {"an earlier record repeats the id", "2,\n2,0,32,32,1,6,0,0,\n2,0,32,32,3,1,0,0,3,0,-36,6,0,-6,\n",
         nullptr},
        {"a count of a billion", "1000000000,\n2,0,32,32,2,3,0,0,1,0,40,\n", nullptr},
        {"later parts repeat part ids, among parts the sprite does not use",
         "1,\n2,0,32,32,3,1,0,0,3,0,-36,6,0,-6,\n",
         "7,\nlegs\n1,3,0,0,32,32,\nhead\n3,3,2,0,32,32,\nhat\n6,1,0,0,32,16,\nbody\n2,3,1,0,32,32,\n"
         "head2\n3,3,1,0,32,32,\nlegs2\n1,3,3,0,32,32,\nfeet\n9,3,4,0,32,32,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("sprits.txt", c.sprites);
        folder.write("charparts.txt", c.parts != nullptr ? c.parts : parts);
        SpritePartList expectedParts;
        {
            test::PauseCounter noPauses;
            expectedParts.load(folder.path("charparts.txt").c_str());
        }
        const std::string out = "one.png";
        const test::ToolRun run = runTool({"render", "--sprite", "2", "--out", out}, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;

        // The program's frame from whole lists, found as every lookup finds it. Past the file
        // every record repeats the values read last, so a billion give the sprite that two give.
        const bool billion = std::string(c.sprites).rfind("1000000000,", 0) == 0;
        const std::string whole = billion ? "2," + std::string(c.sprites + 11) : std::string(c.sprites);
        SpriteList expectedList;
        Bitmap expected(test::makeBitmap(640, 480, 0));
        blit(background(), expected.get(), 0, 0, 0, 0, 640, 480);
        {
            // The reference load without the real second per record.
            test::PauseCounter noPauses;
            expectedList.load(folder.write("whole.txt", whole).c_str());
            Sprite& sprite = expectedList.findSprite(2);
            sprite.assemble(expectedParts);
            sprite.draw(expected.get(), data.get());
        }
        const Bitmap picture = written(out);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->w, 640);
        ASSERT_EQ(picture->h, 480);
        int mismatches = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const Rgb want =
                    inStatusText(x, y) ? colourAt(background(), x, y) : colourAt(expected.get(), x, y);
                mismatches += colourAt(picture.get(), x, y) == want ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The peak resident memory, in KiB, of the built tool run with `arguments` in `folder`, measured
// for that process alone; -1 when it did not end with status 0.
long peakOfTheTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    std::vector<std::string> command{PARTSPRITE_TOOL};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        if (chdir(folder.c_str()) == 0) {
            execv(argv[0], argv.data());
        }
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

// A contact sheet of many wide sprites holds the sheet and one frame at a time, not a picture of
// every sprite beside the sheet, which would take about as much again.
TEST_F(RenderTest, TheContactSheetHoldsLittleBesideItself) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "the address sanitizer keeps freed frames aside, so the tool built with it holds them all";
#endif
    std::string many = "300,\n";
    for (int id = 1; id <= 300; ++id) {
        many += std::to_string(id) + ",0,32,32,10,1,0,0";
        for (int slot = 1; slot < 10; ++slot) {
            many += std::string(",") + (slot % 2 == 0 ? "1" : "3") + ",40,0";
        }
        many += ",\n";
    }
    folder.write("sprits.txt", "1,\n1,0,32,32,1,1,0,0,\n");
    const long one = peakOfTheTool({"render", "--all", "--out", "one.bmp"}, folder.root());
    folder.write("sprits.txt", many);
    const long all = peakOfTheTool({"render", "--all", "--out", "all.bmp"}, folder.root());
    ASSERT_GT(one, 0);
    ASSERT_GT(all, 0);
    const Bitmap sheet = written("all.bmp");
    ASSERT_NE(sheet, nullptr);
    const long sheetKiB = static_cast<long>(sheet->w) * sheet->h * 3 / 1024;
    // Every sprite is about 440x80 pixels, so the pictures of all of them would be over half the sheet.
    EXPECT_GT(sheetKiB, 24 * 1024);
    EXPECT_LT(all - one, sheetKiB + sheetKiB / 4) << "sheet " << sheetKiB << " KiB";
}

// Where `part` stands in `whole`, if it does.
std::optional<std::pair<int, int>> find(BITMAP* whole, BITMAP* part) {
    for (int y = 0; y + part->h <= whole->h; ++y) {
        for (int x = 0; x + part->w <= whole->w; ++x) {
            bool same = true;
            for (int py = 0; py < part->h && same; ++py) {
                for (int px = 0; px < part->w && same; ++px) {
                    same = colourAt(whole, x + px, y + py) == colourAt(part, px, py);
                }
            }
            if (same) {
                return std::pair{x, y};
            }
        }
    }
    return std::nullopt;
}

TEST_F(RenderTest, TheContactSheetShowsEverySpriteAsCropDrawsItInFileOrder) {
    ASSERT_EQ(runTool({"render", "--all", "--out", "all.png"}, folder.root()).status, 0);
    const Bitmap sheet = written("all.png");
    ASSERT_NE(sheet, nullptr);
    std::optional<std::pair<int, int>> places[2];
    for (int id = 1; id <= 2; ++id) {
        SCOPED_TRACE(id);
        const std::string name = "sprite" + std::to_string(id) + ".png";
        ASSERT_EQ(runTool({"render", "--sprite", std::to_string(id), "--crop", "--out", name}, folder.root())
                      .status,
                  0);
        const Bitmap crop = written(name);
        ASSERT_NE(crop, nullptr);
        places[id - 1] = find(sheet.get(), crop.get());
        EXPECT_TRUE(places[id - 1].has_value());
    }
    if (places[0] && places[1]) {
        EXPECT_LT(places[0]->first, places[1]->first);
    }
}

TEST_F(RenderTest, WhatCannotBeDrawnOrWrittenIsExplained) {
    std::filesystem::create_directory(folder.root() / "empty");
    folder.write("blank.txt", "1,\n7,0,32,32,0,\n");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"render", "--sprite", "9", "--out", "x.png"},
         1,
         "partsprite-tool render: sprits.txt holds no sprite with the id 9\n"},
        {{"render", "--sprite-list", "blank.txt", "--sprite", "7", "--crop", "--out", "x.png"},
         1,
         "partsprite-tool render: sprite 7 draws nothing inside the 640x480 frame, so there is nothing to "
         "crop to\n"},
        {{"render", "--sprite", "1", "--out", "missing/x.png"},
         2,
         "partsprite-tool render: cannot write missing/x.png: "},
        {{"render", "--sprite", "1", "--out", "empty"},
         2,
         "partsprite-tool render: cannot tell the picture format"},
        {{"render", "empty", "--all", "--out", "x.png"},
         2,
         "partsprite-tool render: cannot read empty/charparts.txt: no such file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const test::ToolRun run = runTool(c.arguments, folder.root());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "x.png"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.root() / "empty"));
}

} // namespace
} // namespace partsprite
