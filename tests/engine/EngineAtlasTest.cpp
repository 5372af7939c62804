// The exported atlas as a real engine reads it: PixiJS's Spritesheet parser, run under Node, gives
// each frame's rectangle, trim, untrimmed size and anchor, and each animation's frames; those must
// be the renders of the sprites and the animations of the folder.
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "tool/AtlasCheck.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using nlohmann::json;
using test::PixelRect;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;
const std::filesystem::path engineFolder = PARTSPRITE_ENGINE_FOLDER;

PixelRect rectOf(const json& r) {
    return PixelRect{r.at("x").get<int>(), r.at("y").get<int>(), r.at("w").get<int>(), r.at("h").get<int>()};
}

class EngineAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(engineFolder / "node_modules" / "pixi.js"))
            << "the engine's packages are missing: run scripts/setup";
        for (const char* name : {"charparts.txt", "sprits.txt", "data.dat"}) {
            std::filesystem::copy_file(sampleData / name, folder.root() / name);
        }
        // Sprite 2 twice in walk, and again in wave.
        folder.write("animations.txt", "2,\nwalk\n4,1,6,2,6,3,6,2,6,\nwave\n2,2,21,1,1,\n");
        for (const std::int32_t id : {1, 2, 3}) {
            const test::ToolRun run =
                test::runTool({"render", ".", "--sprite", std::to_string(id), "--figure", "--out",
                               "render" + std::to_string(id) + ".png"},
                              folder.root());
            ASSERT_EQ(run.status, 0) << run.output;
            renders[id] = test::readPng(folder.root() / ("render" + std::to_string(id) + ".png"));
        }
    }

    // What the engine's parser makes of atlas.json, given a texture the size of atlas.png.
    json engineReading(const test::RgbaImage& atlas) {
        test::ChildProcess::Options options;
        options.workingDirectory = engineFolder;
        options.outputFile = folder.root() / "engine.txt";
        const int status =
            test::runCommand({"node", (engineFolder / "read-atlas.mjs").string(), folder.path("atlas.json"),
                              std::to_string(atlas.width), std::to_string(atlas.height)},
                             options, std::chrono::seconds(60));
        const std::string output = test::readFile(options.outputFile);
        EXPECT_EQ(status, 0) << output;
        return status == 0 ? json::parse(output) : json();
    }

    test::FixtureFolder folder;
    // Each sprite in figure space, as `render --figure` draws it.
    std::map<std::int32_t, test::RgbaImage> renders;
};

TEST_F(EngineAtlas, TheEngineReadsEveryFrameAsTheRenderOfItsSpriteAndEveryAnimationInOrder) {
    for (const int scale : {2, 1}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const test::ToolRun run = test::runTool(
            {"export", ".", "--out", "atlas.png", "--scale", std::to_string(scale), "--padding", "2"},
            folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
        const test::RgbaImage atlas = test::readPng(folder.root() / "atlas.png");
        const json engine = engineReading(atlas);
        ASSERT_TRUE(engine.contains("frames"));
        EXPECT_EQ(engine["resolution"], scale);
        const json& frames = engine["frames"];

        const std::map<std::string, std::vector<std::int32_t>> animations = {{"walk", {1, 2, 3, 2}},
                                                                             {"wave", {2, 1}}};
        std::map<std::string, std::int32_t> shown = {{"sprite 1", 1}, {"sprite 2", 2}, {"sprite 3", 3}};
        for (const auto& [name, ids] : animations) {
            SCOPED_TRACE(name);
            const std::vector<std::string> sequence =
                engine["animations"][name].get<std::vector<std::string>>();
            ASSERT_EQ(sequence.size(), ids.size());
            for (std::size_t i = 0; i < ids.size(); ++i) {
                shown[sequence[i]] = ids[i];
            }
        }
        // The swap plays sprite 1's two looks: the one it has, then the other, or the other way.
        ASSERT_EQ(engine["animations"]["swap"].size(), 2u);
        const std::string swap0 = engine["animations"]["swap"][0];
        const std::string swap1 = engine["animations"]["swap"][1];
        EXPECT_NE(swap0, swap1);
        EXPECT_TRUE(
            test::sameRegion(atlas, rectOf(frames[swap0]["frame"]), rectOf(frames["sprite 1"]["frame"])) ||
            test::sameRegion(atlas, rectOf(frames[swap1]["frame"]), rectOf(frames["sprite 1"]["frame"])));

        // The figures' bounds from their root parts' corners, in the program's pixels: sprite 1
        // from the top of its head, sprite 2 from the top of its hat, the cat square; the
        // animations' frames share the union of their sprites'.
        const std::map<std::int32_t, PixelRect> bounds = {
            {1, {0, -76, 72, 140}}, {2, {0, -82, 72, 146}}, {3, {0, 0, 64, 64}}};
        const PixelRect animated{0, -82, 72, 146};
        for (const auto& [name, id] : shown) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(frames.contains(name));
            const json& frame = frames[name];
            const PixelRect source = name.starts_with("sprite ") ? bounds.at(id) : animated;
            const int width = source.w * scale / 2;
            const int height = source.h * scale / 2;
            EXPECT_EQ(frame["orig"]["w"], width);
            EXPECT_EQ(frame["orig"]["h"], height);
            ASSERT_TRUE(frame["trim"].is_object());
            // At the feet: the middle of the bottom of the untrimmed frame.
            ASSERT_TRUE(frame["anchor"].is_object());
            EXPECT_DOUBLE_EQ(frame["anchor"]["x"].get<double>(), 0.5);
            EXPECT_DOUBLE_EQ(frame["anchor"]["y"].get<double>(), 1.0);
            test::expectFrameOfFigure(atlas, rectOf(frame["frame"]), rectOf(frame["trim"]), width, height,
                                      renders[id], bounds.at(id).x - source.x, bounds.at(id).y - source.y,
                                      scale);
        }
    }
}

} // namespace
} // namespace partsprite
