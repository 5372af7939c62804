// The export's model of the atlas, and its formats: one that code registers goes through the
// command line as the tool's own do, an unknown one is refused before anything is drawn, and a format that
// fails one of its files keeps the picture and every other file from replacing their targets.
#include "data/SpritePartList.h"
#include "data/StagedFile.h"
#include "folder/DataFiles.h"
#include "folder/LoadedFolder.h"
#include "scene/AnimationList.h"
#include "scene/Pivot.h"
#include "sprite/SpritePart.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"
#include "tool/AtlasExport.h"
#include "tool/AtlasFormats.h"
#include "tool/AtlasModel.h"
#include "tool/Tool.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// NAME.txt: a line per frame with its name, its rectangle in the atlas and its duration.
class TinyFormat : public AtlasFormat {
public:
    std::string name() const override { return "tiny"; }
    std::string summary() const override { return "a line per frame"; }
    std::vector<std::string> files(const std::string& picture, std::size_t) const override {
        return {std::filesystem::path(picture).replace_extension(".txt").string()};
    }
    void write(const AtlasModel& model, std::span<StagedFile> staged) const override {
        std::string text;
        for (const AtlasFrame& frame : model.frames) {
            const AtlasRect place = model.regionOf(frame).inAtlas();
            text += frame.name + ' ' + std::to_string(place.x) + ' ' + std::to_string(place.y) + ' ' +
                    std::to_string(place.width) + ' ' + std::to_string(place.height) + ' ' +
                    std::to_string(frame.milliseconds) + '\n';
        }
        staged[0].write(text);
    }
};

// NAME.a written whole and NAME.b failed halfway, as a full disk would fail it.
class HalfFormat : public AtlasFormat {
public:
    std::string name() const override { return "half"; }
    std::string summary() const override { return "two files, the second never whole"; }
    std::vector<std::string> files(const std::string& picture, std::size_t) const override {
        return {std::filesystem::path(picture).replace_extension(".a").string(),
                std::filesystem::path(picture).replace_extension(".b").string()};
    }
    void write(const AtlasModel& model, std::span<StagedFile> staged) const override {
        staged[0].write(model.pages.front().image + '\n');
        staged[1].write("the start\n");
        staged[1].fail("the disk filled up");
    }
};

// A folder of the sample's files, with an animation, and the test's formats registered while it
// lasts.
class ExportFormats : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / file, folder.root() / file);
        }
        folder.write("animations.txt", "1,\nwalk\n3,1,1,2,1,3,1,\n");
        ASSERT_TRUE(AtlasFormats::registry().add(std::make_unique<TinyFormat>()));
        ASSERT_TRUE(AtlasFormats::registry().add(std::make_unique<HalfFormat>()));
    }

    void TearDown() override {
        AtlasFormats::registry().remove("tiny");
        AtlasFormats::registry().remove("half");
    }

    // The tool run in this process, where the test's formats are known.
    int run(const std::vector<std::string>& arguments) {
        out.str("");
        err.str("");
        return Tool(out, err).run(arguments);
    }

    int exportAs(const std::string& picture, std::vector<std::string> options) {
        std::vector<std::string> arguments{"export", folder.root().string(), "--out", folder.path(picture)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return run(arguments);
    }

    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.root())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    const test::PauseCounter noPauses;
    FixtureFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ExportFormats, TheModelHoldsEveryFrameOnceWithTheRegionsItShows) {
    LoadedFolder loaded(DataFiles::inFolder(folder.root().string()));
    ASSERT_TRUE(loaded.isLoaded());
    AnimationList animations;
    animations.load(folder.path("animations.txt").c_str());
    ASSERT_EQ(animations.count(), 1);
    AtlasExport::Options options;
    options.scale = 1;
    options.image = "atlas.png";
    const AtlasExport::Atlas atlas = AtlasExport::make(loaded, animations, options, {});
    ASSERT_EQ(atlas.error, "");
    const AtlasModel& model = atlas.model;
    ASSERT_EQ(model.pages.size(), 1u);
    const AtlasPage& page = model.pages.front();
    EXPECT_EQ(page.image, "atlas.png");
    EXPECT_EQ(model.scale, 1);
    // The walk's frames show the sprites' own regions, for their ticks; the swap has pictures of
    // its own. Each sprite's own frame is its parts' rectangles at scale 1, from its root part's
    // top-left corner (sprite 1 from the top of its head, 38 pixels above it, sprite 2 from its
    // hat's, 41); an animation's frames share the union of its sprites' (the swap's, sprite 1 with
    // its torso at either of its two places), and every pivot stands at the feet of its frame.
    const AtlasRect one{0, -38, 36, 70};
    const AtlasRect two{0, -41, 36, 73};
    const AtlasRect cat{0, 0, 32, 32};
    const std::vector<AtlasFrame> frames = {
        {"sprite 1", 0, 350, one, 18, 32, {}}, {"sprite 2", 1, 350, two, 18, 32, {}},
        {"sprite 3", 2, 350, cat, 16, 32, {}}, {"swap #0", 3, 350, one, 18, 32, {}},
        {"swap #1", 4, 350, one, 18, 32, {}},  {"walk #0", 0, 17, two, 18, 32, {}},
        {"walk #1", 1, 16, two, 18, 32, {}},   {"walk #2", 2, 17, two, 18, 32, {}},
    };
    EXPECT_EQ(model.frames, frames);
    for (const AtlasFrame& frame : model.frames) {
        EXPECT_TRUE(model.trimmed(frame)) << frame.name;
    }
    EXPECT_EQ(model.animations, (std::vector<AtlasAnimation>{{"swap", 3, 4}, {"walk", 5, 7}}));
    ASSERT_EQ(model.regions.size(), 5u);
    const struct {
        std::int32_t sprite;
        int swapPicture;
    } shown[] = {{1, -1}, {2, -1}, {3, -1}, {1, 0}, {1, 1}};
    for (std::size_t i = 0; i < model.regions.size(); ++i) {
        const AtlasRegion& region = model.regions[i];
        SCOPED_TRACE(testing::PrintToString(region));
        EXPECT_EQ(region.spriteId, shown[i].sprite);
        EXPECT_EQ(region.swapPicture, shown[i].swapPicture);
        // Inside every frame that shows it.
        for (const AtlasFrame& frame : model.frames) {
            if (frame.region == i) {
                EXPECT_GE(region.box.x, frame.source.x) << frame.name;
                EXPECT_GE(region.box.y, frame.source.y) << frame.name;
                EXPECT_LE(region.box.x + region.box.width, frame.source.x + frame.source.width) << frame.name;
                EXPECT_LE(region.box.y + region.box.height, frame.source.y + frame.source.height)
                    << frame.name;
            }
        }
        EXPECT_EQ(region.page, 0u);
        const AtlasRect place = region.inAtlas();
        EXPECT_LE(place.x + place.width, page.width);
        EXPECT_LE(place.y + place.height, page.height);
        for (std::size_t j = 0; j < i; ++j) {
            const AtlasRect other = model.regions[j].inAtlas();
            EXPECT_TRUE(place.x >= other.x + other.width || other.x >= place.x + place.width ||
                        place.y >= other.y + other.height || other.y >= place.y + place.height)
                << "overlaps region " << j;
        }
    }
}

// A pivot of unequal coordinates, and figures taller than wide, tell the axes apart, in figure
// space and as the fractions of the untrimmed frame that the formats write, at either scale.
TEST_F(ExportFormats, ThePivotIsWhereItIsPutOnEachAxis) {
    LoadedFolder loaded(DataFiles::inFolder(folder.root().string()));
    ASSERT_TRUE(loaded.isLoaded());
    AnimationList none;
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        AtlasExport::Options options;
        options.scale = scale;
        options.swap = false;
        options.sprites = std::vector<std::int32_t>{1, 3};
        options.pivot = Pivot{Pivot::Mode::point, 30, -10};
        const AtlasExport::Atlas atlas = AtlasExport::make(loaded, none, options, {});
        ASSERT_EQ(atlas.error, "");
        ASSERT_EQ(atlas.model.frames.size(), 2u);
        for (const AtlasFrame& frame : atlas.model.frames) {
            SCOPED_TRACE(testing::PrintToString(frame));
            EXPECT_DOUBLE_EQ(frame.pivotX, 30.0 * scale / 2);
            EXPECT_DOUBLE_EQ(frame.pivotY, -10.0 * scale / 2);
            EXPECT_DOUBLE_EQ(atlas.model.pivotFractionX(frame),
                             (frame.pivotX - frame.source.x) / frame.source.width);
            EXPECT_DOUBLE_EQ(atlas.model.pivotFractionY(frame),
                             (frame.pivotY - frame.source.y) / frame.source.height);
        }
        // Sprite 1 stands 76 above its root and 140 high, 72 wide: the pivot 30 in, 66 down.
        const AtlasFrame& one = atlas.model.frames.front();
        EXPECT_DOUBLE_EQ(atlas.model.pivotFractionX(one), 30.0 / 72);
        EXPECT_DOUBLE_EQ(atlas.model.pivotFractionY(one), 66.0 / 140);
    }
}

// An animation in each direction, one of 64 frames, made from the folder: the model keeps each
// animation's frames once in file order with its direction, and no region more than without them.
TEST_F(ExportFormats, AnAnimationKeepsItsFramesOnceWithItsDirection) {
    LoadedFolder loaded(DataFiles::inFolder(folder.root().string()));
    ASSERT_TRUE(loaded.isLoaded());
    AtlasExport::Options options;
    options.image = "atlas.png";
    const AtlasExport::Atlas still = AtlasExport::make(loaded, AnimationList(), options, {});
    ASSERT_EQ(still.error, "");
    const struct {
        const char* name;
        AnimationDirection direction;
        std::size_t count;
    } made[] = {
        {"ahead", AnimationDirection::forward, 3},
        {"back", AnimationDirection::reverse, 3},
        {"bounce", AnimationDirection::pingPong, 64},
    };
    AnimationList animations;
    for (const auto& m : made) {
        Animation animation;
        animation.name = m.name;
        animation.setDirection(m.direction);
        for (std::size_t i = 0; i < m.count; ++i) {
            animation.frames.push_back(
                {static_cast<std::int32_t>(1 + i % 3), static_cast<std::uint16_t>(1 + i)});
        }
        animations.append(animation);
    }
    const AtlasExport::Atlas atlas = AtlasExport::make(loaded, animations, options, {});
    ASSERT_EQ(atlas.error, "");
    const AtlasModel& model = atlas.model;
    // The sprites' and the swap's pictures are all the regions: the animations only show them.
    EXPECT_EQ(model.regions, still.model.regions);
    ASSERT_EQ(model.animations.size(), 1 + std::size(made));
    std::size_t next = still.model.frames.size();
    for (std::size_t a = 0; a < std::size(made); ++a) {
        const auto& m = made[a];
        SCOPED_TRACE(m.name);
        const AtlasAnimation& animation = model.animations[a + 1];
        EXPECT_EQ(animation, (AtlasAnimation{m.name, next, next + m.count - 1, m.direction}));
        for (std::size_t i = 0; i < m.count; ++i) {
            const AtlasFrame& frame = model.frames[next + i];
            EXPECT_EQ(frame.name, AtlasAnimation::frameName(m.name, i));
            // Frame i shows sprite 1 + i % 3, that sprite's own region.
            EXPECT_EQ(frame.region, model.frames[i % 3].region) << frame.name;
        }
        next += m.count;
    }
    EXPECT_EQ(model.frames.size(), next);
}

TEST_F(ExportFormats, AFormatOfTheCallersOwnIsWrittenBesideTheSamePicture) {
    ASSERT_EQ(exportAs("hash.png", {"--padding", "1"}), 0) << err.str();
    ASSERT_EQ(exportAs("tiny.png", {"--padding", "1", "--format", "tiny"}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // The format's file in place of the JSON, and the picture of the default format byte for byte.
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "tiny.json"));
    const std::string picture = folder.read("tiny.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture, folder.read("hash.png"));
    // Every frame of the JSON, in its order, at its place and for its time.
    const auto hash = nlohmann::ordered_json::parse(folder.read("hash.json"));
    std::string expected;
    for (const auto& [name, frame] : hash["frames"].items()) {
        const auto& place = frame["frame"];
        expected += name + ' ' + place["x"].dump() + ' ' + place["y"].dump() + ' ' + place["w"].dump() + ' ' +
                    place["h"].dump() + ' ' + frame["duration"].dump() + '\n';
    }
    // The sample's three sprites, the swap's two pictures and the walk's three frames.
    EXPECT_EQ(hash["frames"].size(), 8u);
    EXPECT_EQ(folder.read("tiny.txt"), expected);
}

TEST_F(ExportFormats, TheHelpListsEveryFormatWithItsFiles) {
    // A name taken already is refused rather than listed twice or put in front of the first.
    EXPECT_FALSE(AtlasFormats::registry().add(std::make_unique<TinyFormat>()));
    ASSERT_EQ(run({"export", "--help"}), 0);
    const std::string help = out.str();
    for (const char* row :
         {"\n  json-hash  NAME.json: the JSON hash layout", "\n  aseprite   NAME.json: Aseprite's JSON",
          "\n  tiny       NAME.txt: a line per frame", "\n  half       NAME.a, NAME.b: two files"}) {
        EXPECT_NE(help.find(row), std::string::npos) << row << " in\n" << help;
    }
    EXPECT_EQ(help.find("\n  tiny "), help.rfind("\n  tiny "));
}

TEST_F(ExportFormats, AnUnknownFormatIsRefusedWithTheFormatsAndNothingIsWritten) {
    const std::set<std::string> before = files();
    EXPECT_EQ(exportAs("atlas.png", {"--format", "xml"}), 2);
    EXPECT_EQ(err.str().rfind(
                  "partsprite-tool export: unknown format 'xml': use json-hash, aseprite, tiny or half\n", 0),
              0u)
        << err.str();
    EXPECT_EQ(files(), before);
    // The built tool knows its own formats only.
    const test::ToolRun tool =
        test::runTool({"export", ".", "--out", "atlas.png", "--format", "tiny"}, folder.root());
    EXPECT_EQ(tool.status, 2);
    ASSERT_FALSE(tool.lines.empty());
    EXPECT_EQ(tool.lines[0], "partsprite-tool export: unknown format 'tiny': use json-hash or aseprite");
    EXPECT_EQ(files(), before);
}

TEST_F(ExportFormats, AFileTheFormatFailsKeepsEveryOldFile) {
    folder.write("atlas.png", "the old atlas");
    const std::set<std::string> before = files();
    EXPECT_EQ(exportAs("atlas.png", {"--format", "half"}), 2);
    EXPECT_NE(err.str().find("cannot write " + folder.path("atlas.b") + ": the disk filled up"),
              std::string::npos)
        << err.str();
    // Cut, so that a new picture in its place is not printed whole.
    EXPECT_EQ(folder.read("atlas.png").substr(0, 32), "the old atlas");
    // Neither the file written whole nor any staged one is left.
    EXPECT_EQ(files(), before);
}

} // namespace
} // namespace partsprite
