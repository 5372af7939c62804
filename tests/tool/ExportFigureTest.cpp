// Sprites in figure space: the export and `render --figure` draw every part where its chain of
// signed offsets puts it, free of the program's 640x480 screen and its 16-bit positions; the
// frames of an animation line up; the pivot stands where it is asked to; and a game's folder
// exports without what only the program needs.
#include "folder/DataCheck.h"
#include "folder/LoadedFolder.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"
#include "tool/AtlasCheck.h"
#include "tool/AtlasExport.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using json = nlohmann::ordered_json;
using test::FixtureFolder;
using test::PixelRect;
using test::runTool;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

PixelRect rectOf(const json& r) {
    return PixelRect{r.at("x").get<int>(), r.at("y").get<int>(), r.at("w").get<int>(), r.at("h").get<int>()};
}

// The sample's datafile and catalogue (every part 32x32, drawn 64x64, but part 6, the hat, 32x16)
// with a sprite list and animations of a test's own.
class Figures : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / name, folder.root() / name);
        }
    }

    test::ToolRun tool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin() + 1, folder.root().string());
        return runTool(arguments, folder.root());
    }

    test::RgbaImage figure(std::int32_t id) {
        const test::ToolRun run =
            tool({"render", "--sprite", std::to_string(id), "--figure", "--out", "figure.png"});
        EXPECT_EQ(run.status, 0) << run.output;
        return test::readPng(folder.root() / "figure.png");
    }

    AtlasExport::Atlas make(const AtlasExport::Options& options) {
        const test::PauseCounter noPauses;
        loaded.emplace(DataFiles::inFolder(folder.root().string()));
        EXPECT_TRUE(loaded->isLoaded());
        animations = AnimationList();
        if (std::filesystem::exists(folder.root() / "animations.txt")) {
            animations.load(folder.path("animations.txt").c_str());
        }
        return AtlasExport::make(*loaded, animations, options, {});
    }

    FixtureFolder folder;
    std::optional<LoadedFolder> loaded;
    AnimationList animations;
};

// A sprite of the legs (part 1) at its root and other parts chained from them, reaching past the
// edges of the screen where the program shows it, its root at (100, 100).
struct Reach {
    const char* name;
    std::string parts; // the part count and triples after the legs
    PixelRect bounds;  // of figure space, worked out by hand
};

TEST_F(Figures, PartsPastEveryEdgeOfTheScreenAreExportedWhole) {
    const Reach reaches[] = {
        // 100 above the screen's top: the program wraps the head's y to 65436 and draws none of it.
        {"above the top", "2,1,0,0,3,0,-200,", {0, -200, 64, 264}},
        {"left of the left edge", "2,1,0,0,3,-300,0,", {-300, 0, 364, 64}},
        {"past the right edge", "2,1,0,0,3,700,0,", {0, 0, 764, 64}},
        {"below the bottom", "2,1,0,0,3,0,500,", {0, 0, 64, 564}},
        // Round all four corners, at odd offsets, and the hat back over the root.
        {"past every edge",
         "6,1,0,0,3,-151,-149,7,701,0,2,0,601,4,-701,0,6,401,-301,",
         {-151, -149, 765, 665}},
        // An offset of 65436 is -100 in its low 16 bits, as the program reads it.
        {"an offset given as its low 16 bits", "2,1,0,0,3,65436,0,", {-100, 0, 164, 64}},
    };
    std::string list = std::to_string(std::size(reaches)) + ",\n";
    for (std::size_t i = 0; i < std::size(reaches); ++i) {
        list += std::to_string(i + 1) + ",0,32,32," + reaches[i].parts + "\n";
    }
    folder.write("sprits.txt", list);
    // The check warns of the parts the program does not show, and export draws them all.
    const test::ToolRun check = tool({"check"});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("out of sight (export and render --figure draw it in its place)"),
              std::string::npos)
        << check.output;
    for (const int scale : {2, 1}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const test::ToolRun run = tool({"export", "--out", "atlas.png", "--scale", std::to_string(scale)});
        ASSERT_EQ(run.status, 0) << run.output;
        const json frames = json::parse(folder.read("atlas.json"))["frames"];
        const test::RgbaImage atlas = test::readPng(folder.root() / "atlas.png");
        for (std::size_t i = 0; i < std::size(reaches); ++i) {
            const Reach& r = reaches[i];
            SCOPED_TRACE(r.name);
            const json& frame = frames["sprite " + std::to_string(i + 1)];
            const test::RgbaImage drawn = figure(static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(drawn.width, r.bounds.w);
            EXPECT_EQ(drawn.height, r.bounds.h);
            // At scale 1 the frame starts at the even pixel at or left of (above) the figure's.
            const int left = r.bounds.x - (r.bounds.x % 2 + 2) % 2 * (2 - scale);
            const int top = r.bounds.y - (r.bounds.y % 2 + 2) % 2 * (2 - scale);
            // and takes in the pixel that the figure's last one falls in.
            const int width = scale == 2 ? r.bounds.w : (r.bounds.x + r.bounds.w - left + 1) / 2;
            const int height = scale == 2 ? r.bounds.h : (r.bounds.y + r.bounds.h - top + 1) / 2;
            EXPECT_EQ(frame["sourceSize"], (json{{"w", width}, {"h", height}}));
            test::expectFrameOfFigure(atlas, rectOf(frame["frame"]), rectOf(frame["spriteSourceSize"]), width,
                                      height, drawn, r.bounds.x - left, r.bounds.y - top, scale);
        }
    }
}

TEST_F(Figures, RenderFigureIsTheProgramsDrawingWhereverTheFigureLies) {
    // Sprite 1 lies wholly on the screen; sprites 2 and 3 are one figure, the legs and the head
    // 400 pixels apart, chained from either end, so that one reaches left of the screen.
    folder.write("sprits.txt", "3,\n1,0,32,32,3,1,0,0,3,-41,-31,6,9,-15,\n2,0,32,32,2,1,0,0,3,400,-30,\n"
                               "3,0,32,32,2,3,0,0,1,-400,30,\n");
    const test::ToolRun run = tool({"render", "--sprite", "1", "--out", "screen.png"});
    ASSERT_EQ(run.status, 0) << run.output;
    const test::RgbaImage screen = test::readPng(folder.root() / "screen.png");
    const test::RgbaImage one = figure(1);
    // Sprite 1's figure from (-41, -46), the head's left and the hat's top: the screen's (59, 54).
    ASSERT_EQ(one.width, 105);
    ASSERT_EQ(one.height, 110);
    long differing = 0;
    long drawn = 0;
    for (int y = 0; y < one.height; ++y) {
        for (int x = 0; x < one.width; ++x) {
            if (one.at(x, y)[3] == 255) {
                ++drawn;
                differing += std::memcmp(one.at(x, y), screen.at(59 + x, 54 + y), 3) != 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(differing, 0);
    const test::RgbaImage two = figure(2);
    const test::RgbaImage three = figure(3);
    EXPECT_EQ(two.width, 464);
    EXPECT_EQ(two.height, 94);
    EXPECT_EQ(two.width, three.width);
    EXPECT_EQ(two.height, three.height);
    EXPECT_TRUE(two.rgba == three.rgba);
    // On the contact sheet each figure is drawn whole in its tile: sprite 1 from (4, 16) below its
    // label, sprite 2 beside it from (113, 16), sprite 3 on the next row from (4, 142).
    const test::ToolRun all = tool({"render", "--all", "--figure", "--out", "sheet.png"});
    ASSERT_EQ(all.status, 0) << all.output;
    const test::RgbaImage sheet = test::readPng(folder.root() / "sheet.png");
    const struct {
        const test::RgbaImage* figure;
        int x;
        int y;
    } tiles[] = {{&one, 4, 16}, {&two, 113, 16}, {&three, 4, 142}};
    for (const auto& tile : tiles) {
        SCOPED_TRACE("tile at (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) + ")");
        ASSERT_LE(tile.x + tile.figure->width, sheet.width);
        ASSERT_LE(tile.y + tile.figure->height, sheet.height);
        long unlike = 0;
        for (int y = 0; y < tile.figure->height; ++y) {
            for (int x = 0; x < tile.figure->width; ++x) {
                if (tile.figure->at(x, y)[3] == 255) {
                    unlike +=
                        std::memcmp(tile.figure->at(x, y), sheet.at(tile.x + x, tile.y + y), 3) != 0 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(unlike, 0);
    }
    // A figure of no part that draws, and one far too large to hold, are refused with the sprite.
    folder.write("sprits.txt", "2,\n1,0,32,32,0,\n2,0,32,32,2,7,0,0,7,30000,30000,\n");
    for (const auto& [id, said] : {std::pair{"1", "sprite 1 has no part that draws, so its figure is empty"},
                                   std::pair{"2", "sprite 2's figure spans 30064x30064 pixels, more than the "
                                                  "16777216 a picture may hold"}}) {
        const test::ToolRun refused = tool({"render", "--sprite", id, "--figure", "--out", "none.png"});
        EXPECT_EQ(refused.status, 1) << refused.output;
        EXPECT_NE(refused.output.find(said), std::string::npos) << refused.output;
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "none.png"));
    }
    // --figure draws sprites whole.
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"render", "--sprite", "1", "--animate", "--figure", "--out", "a.gif"},
          std::vector<std::string>{"render", "--sprite", "1", "--figure", "--crop", "--out", "a.png"}}) {
        const test::ToolRun usage = tool(refused);
        EXPECT_EQ(usage.status, 2) << usage.output;
        EXPECT_NE(usage.output.find("--figure draws sprites whole"), std::string::npos) << usage.output;
    }
}

TEST_F(Figures, AnAnimationsFramesShareOneUntrimmedFrameAndPivot) {
    // Poses of different reach: the legs alone, the head far up and left, the hat far right.
    folder.write("sprits.txt", "3,\n1,0,32,32,1,1,0,0,\n2,0,32,32,2,1,0,0,3,-81,-123,\n"
                               "3,0,32,32,2,1,0,0,6,137,9,\n");
    folder.write("animations.txt", "1,\nwalk\n4,1,5,2,5,3,5,2,5,\n");
    for (const int scale : {2, 1}) {
        for (const bool trim : {true, false}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + (trim ? ", trimmed" : ", untrimmed"));
            AtlasExport::Options options;
            options.scale = scale;
            options.trim = trim;
            options.swap = false;
            const AtlasExport::Atlas atlas = make(options);
            ASSERT_EQ(atlas.error, "");
            const AtlasModel& model = atlas.model;
            ASSERT_EQ(model.animations.size(), 1u);
            const AtlasAnimation& walk = model.animations[0];
            ASSERT_EQ(walk.to - walk.from + 1, 4u);
            // The union of the poses, from (-81, -123) to the hat's right end at (201, 64).
            const AtlasRect all = scale == 2 ? AtlasRect{-81, -123, 282, 187} : AtlasRect{-41, -62, 142, 94};
            for (std::size_t f = walk.from; f <= walk.to; ++f) {
                const AtlasFrame& frame = model.frames[f];
                SCOPED_TRACE(frame.name);
                EXPECT_EQ(frame.source, all);
                // At the feet of the union.
                EXPECT_DOUBLE_EQ(frame.pivotX, (-81 + 282 / 2.0) * scale / 2);
                EXPECT_DOUBLE_EQ(frame.pivotY, 64.0 * scale / 2);
                const AtlasRect box = model.regionOf(frame).box;
                EXPECT_GE(box.x, all.x);
                EXPECT_GE(box.y, all.y);
                EXPECT_LE(box.x + box.width, all.x + all.width);
                EXPECT_LE(box.y + box.height, all.y + all.height);
            }
            // Each sprite alone keeps its own bounds; trimmed, it and its frames of the walk are one
            // region, and untrimmed, whose regions are their untrimmed frames, two. The walk's two
            // frames of sprite 2 share one either way.
            const AtlasFrame& two = model.frames[1];
            const AtlasRect alone = scale == 2 ? AtlasRect{-81, -123, 145, 187} : AtlasRect{-41, -62, 73, 94};
            EXPECT_EQ(two.source, alone);
            EXPECT_EQ(model.frames[walk.from + 1].region, model.frames[walk.from + 3].region);
            EXPECT_EQ(two.region == model.frames[walk.from + 1].region, trim);
            EXPECT_EQ(model.regions.size(), trim ? 3u : 6u);
        }
    }
}

TEST_F(Figures, EachPivotStandsWhereItIsAsked) {
    // The legs at the root and the head up and left: bounds (-40, -60) to (64, 64). The walk's
    // union reaches 16 pixels further down with sprite 2.
    folder.write("sprits.txt", "2,\n1,0,32,32,2,1,0,0,3,-40,-60,\n2,0,32,32,2,1,0,0,1,0,16,\n");
    folder.write("animations.txt", "1,\nwalk\n2,1,5,2,5,\n");
    const auto point = [](int x, int y) { return Pivot{Pivot::Mode::point, x, y}; };
    const struct Case {
        const char* name;
        std::optional<Pivot> pivot;
        std::optional<Pivot> ofSprite;
        std::optional<Pivot> ofWalk;
        double spriteX, spriteY, walkX, walkY; // at scale 2
    } cases[] = {
        {"none: the feet", {}, {}, {}, 12, 64, 12, 80},
        {"the sprite's and the walk's own",
         {},
         Pivot{Pivot::Mode::root},
         Pivot{Pivot::Mode::center},
         0,
         0,
         12,
         10},
        {"a point of the author's", {}, point(-7, 31), point(5, -3), -7, 31, 5, -3},
        {"--pivot over every other", Pivot{Pivot::Mode::center}, point(-7, 31), point(5, -3), 12, 2, 12, 10},
        {"--pivot at the root", Pivot{Pivot::Mode::root}, {}, {}, 0, 0, 0, 0},
        {"--pivot at a point", point(-9, 99), {}, {}, -9, 99, -9, 99},
    };
    for (const Case& c : cases) {
        for (const int scale : {2, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", scale " + std::to_string(scale));
            AtlasExport::Options options;
            options.scale = scale;
            options.pivot = c.pivot;
            options.spritePivot = [&c](std::int32_t id) { return id == 1 ? c.ofSprite : std::nullopt; };
            options.animationPivot = [&c](const std::string& name) {
                return name == "walk" ? c.ofWalk : std::nullopt;
            };
            const AtlasExport::Atlas atlas = make(options);
            ASSERT_EQ(atlas.error, "");
            const AtlasFrame& sprite = atlas.model.frames[0];
            ASSERT_EQ(sprite.name, "sprite 1");
            EXPECT_DOUBLE_EQ(sprite.pivotX, c.spriteX * scale / 2);
            EXPECT_DOUBLE_EQ(sprite.pivotY, c.spriteY * scale / 2);
            for (const AtlasFrame& frame : atlas.model.frames) {
                if (frame.name.starts_with("walk")) {
                    EXPECT_DOUBLE_EQ(frame.pivotX, c.walkX * scale / 2) << frame.name;
                    EXPECT_DOUBLE_EQ(frame.pivotY, c.walkY * scale / 2) << frame.name;
                }
            }
        }
    }
}

TEST_F(Figures, AGamesFolderExportsWithoutWhatOnlyTheProgramNeeds) {
    const std::string sampleParts = folder.read("charparts.txt");
    std::string withoutPart5 = sampleParts;
    withoutPart5.replace(withoutPart5.find("legs_striding\n5,"), 16, "legs_striding\n8,");
    const struct Case {
        const char* name;
        std::string parts;
        std::string sprites;
        std::vector<std::string> options;
        std::vector<std::string> animations; // in the atlas, in order
        const char* said;                    // on standard error, or nothing
    } cases[] = {
        {"no sprite 1, and ids that do not run from 1",
         sampleParts,
         "3,\n2,0,32,32,1,1,0,0,\n4,0,32,32,1,3,0,0,\n9,0,32,32,1,7,0,0,\n",
         {},
         {},
         ""},
        {"sprite 1 and no part 5",
         withoutPart5,
         "1,\n1,0,32,32,2,1,0,0,3,0,-36,\n",
         {},
         {},
         "partsprite-tool export: the program's part swap of sprite 1 is left out: it brings in part 5, "
         "which the catalogue lacks "
         "(--no-swap leaves it out without a word)\n"},
        {"sprite 1 and part 5", sampleParts, "1,\n1,0,32,32,2,1,0,0,3,0,-36,\n", {}, {"swap"}, ""},
        {"sprite 1 and part 5, and --no-swap",
         sampleParts,
         "1,\n1,0,32,32,2,1,0,0,3,0,-36,\n",
         {"--no-swap"},
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("charparts.txt", c.parts);
        folder.write("sprits.txt", c.sprites);
        std::vector<std::string> arguments{"export", "--out", "atlas.png"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const test::ToolRun run = tool(arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, c.said);
        const json atlas = json::parse(folder.read("atlas.json"));
        std::vector<std::string> names;
        for (const auto& [name, frames] : atlas["animations"].items()) {
            names.push_back(name);
        }
        EXPECT_EQ(names, c.animations);
        std::filesystem::remove(folder.root() / "atlas.png");
        std::filesystem::remove(folder.root() / "atlas.json");
    }
    // An animation may not take the swap's name.
    folder.write("charparts.txt", sampleParts);
    folder.write("animations.txt", "1,\nswap\n1,1,5,\n");
    const test::ToolRun clash = tool({"export", "--out", "atlas.png"});
    EXPECT_EQ(clash.status, 1) << clash.output;
    EXPECT_NE(clash.output.find("the name swap is the one export gives"), std::string::npos) << clash.output;
}

TEST(ProgramFindings, AreMarkedAsAboutTheProgramAndNoOthers) {
    const std::string parts = "5,\nlegs\n1,3,0,0,32,32,\ntorso\n2,3,1,0,32,32,\nhead\n3,3,2,0,32,32,\n"
                              "arms\n4,3,3,0,32,32,\nstride\n5,3,4,0,32,48,\n";
    const struct Case {
        const char* name;
        std::string parts;
        std::string sprites;
        const char* message;
        bool aboutProgram;
    } cases[] = {
        {"no sprite 1", parts, "1,\n2,0,32,32,1,1,0,0,\n", "no sprite has the id 1", true},
        {"an id past the count", parts, "2,\n1,0,32,32,1,2,0,0,\n3,0,32,32,1,1,0,0,\n",
         "sprite 3 is never assembled", true},
        {"an id the count reaches but the list lacks", parts,
         "3,\n1,0,32,32,1,2,0,0,\n3,0,32,32,1,1,0,0,\n4,0,32,32,1,1,0,0,\n", "no sprite has the id 2", true},
        {"a swap the catalogue cannot serve", "1,\nlegs\n1,3,0,0,32,32,\n", "1,\n1,0,32,32,1,1,0,0,\n",
         "for part 5, which is not in the catalogue", true},
        {"the swap's cells of two sizes", parts, "1,\n1,0,32,32,1,1,0,0,\n", "their cells differ in size",
         true},
        {"a slot above the screen", parts, "1,\n1,0,32,32,2,1,0,0,3,0,-200,\n", "out of sight", true},
        {"a part the catalogue lacks", parts, "1,\n1,0,32,32,2,1,0,0,9,0,0,\n",
         "part 9 is not in the catalogue", false},
        {"a count that makes records up", parts, "2,\n1,0,32,32,1,1,0,0,\n", "the load makes 1 more", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        folder.write("charparts.txt", c.parts);
        folder.write("sprits.txt", c.sprites);
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        DataCheck check(DataFiles::inFolder(folder.root().string()));
        ASSERT_TRUE(check.run());
        bool found = false;
        for (const Finding& finding : check.getFindings()) {
            if (finding.message.find(c.message) != std::string::npos) {
                found = true;
                EXPECT_EQ(finding.aboutProgram, c.aboutProgram) << finding.message;
            }
        }
        EXPECT_TRUE(found) << c.message;
    }
}

} // namespace
} // namespace partsprite
