// The exported atlas as real engines read it, run under Node: PixiJS's Spritesheet parser and
// loader, and Phaser's loaders in a headless game, give each frame's rectangle, trim, untrimmed size
// and anchor, and each animation's frames and durations; those must be the renders of the sprites
// and the animations of the folder, and the same in both engines, on one page or several.
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "tool/AtlasCheck.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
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
        for (const char* package : {"pixi.js", "phaser", "jsdom"}) {
            ASSERT_TRUE(std::filesystem::exists(engineFolder / "node_modules" / package / "package.json"))
                << "the engines' package " << package << " is missing: run scripts/setup";
        }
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

    // What an engine's reader in tests/engine (read-pixi.mjs, read-phaser.mjs) prints of NAME.json.
    json readBy(const char* reader, const std::string& atlas, const std::vector<std::string>& more = {}) {
        test::ChildProcess::Options options;
        options.workingDirectory = engineFolder;
        options.outputFile = folder.root() / "engine.txt";
        std::vector<std::string> command = {"node", (engineFolder / reader).string(), folder.root().string(),
                                            atlas};
        command.insert(command.end(), more.begin(), more.end());
        const int status = test::runCommand(command, options, std::chrono::seconds(60));
        const std::string output = test::readFile(options.outputFile);
        EXPECT_EQ(status, 0) << reader << ": " << output;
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
        // The picture's pixels are the game's at either scale, as Phaser, which reads no scale, takes them.
        EXPECT_EQ(engine["resolution"], 1);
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

TEST_F(EngineAtlas, PixiJsAndPhaserReadEveryPageWithTheSameFramesPivotsAndDurations) {
    const struct {
        const char* what;
        std::vector<std::string> options;
        std::size_t pages;
        int scale;
    } cases[] = {
        {"one page", {"--padding", "2"}, 1, 2},
        // Whole frames of about 72x146, two to a page of 160: the sample's 3 sprites, the swap's 2
        // pictures and the animations' frames in the union of their poses, 7 regions.
        {"several pages", {"--no-trim", "--max-size", "160"}, 4, 2},
        {"pages of power-of-two sides, edges extruded",
         // Up to 42x79 with their edges (the cat 38x38), on pages of 128, the largest power of two in
         // 200: the 7 regions take two.
         {"--no-trim", "--scale", "1", "--max-size", "200", "--pot", "--extrude", "3"},
         2,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(folder.root())) {
            if (entry.path().filename().string().rfind("atlas", 0) == 0) {
                std::filesystem::remove(entry.path());
            }
        }
        std::vector<std::string> arguments = {"export", ".", "--out", "atlas.png"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const test::ToolRun run = test::runTool(arguments, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
        const json pixi = readBy("read-pixi.mjs", "atlas.json");
        const json phaser = readBy("read-phaser.mjs", "atlas.json");
        ASSERT_TRUE(pixi.contains("frames") && phaser.contains("frames"));
        if (c.pages == 1) {
            // One page is also what Phaser's plain atlas loader and its JSON hash parser read alike.
            for (const char* layout : {"--atlas", "--hash"}) {
                SCOPED_TRACE(layout);
                EXPECT_EQ(readBy("read-phaser.mjs", "atlas.json", {layout}), phaser);
            }
        }
        EXPECT_EQ(pixi["resolution"], 1);

        // Every frame of every page, as each engine keeps it, against the JSON of its page.
        std::map<std::string, json> described;
        std::map<std::string, test::RgbaImage> pages;
        for (std::size_t page = 0; page < c.pages; ++page) {
            const std::string stem = page == 0 ? "atlas" : "atlas-" + std::to_string(page);
            ASSERT_TRUE(std::filesystem::exists(folder.root() / (stem + ".png"))) << stem;
            pages[stem + ".png"] = test::readPng(folder.root() / (stem + ".png"));
            const json description = json::parse(folder.read(stem + ".json"));
            for (const auto& [name, frame] : description["frames"].items()) {
                described[name] = frame;
                described[name]["image"] = stem + ".png";
            }
        }
        EXPECT_FALSE(std::filesystem::exists(folder.root() / ("atlas-" + std::to_string(c.pages) + ".png")));
        EXPECT_EQ(pixi["frames"].size(), described.size());
        for (const auto& [name, frame] : described) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(pixi["frames"].contains(name));
            ASSERT_TRUE(phaser["frames"].contains(name));
            const json& seen = pixi["frames"][name];
            // Phaser and PixiJS give the frame one place, trim, size on screen and pivot.
            EXPECT_EQ(seen, phaser["frames"][name]);
            EXPECT_EQ(seen["image"], frame["image"]);
            EXPECT_EQ(seen["frame"], frame["frame"]);
            EXPECT_EQ(seen["size"]["w"], frame["sourceSize"]["w"]);
            EXPECT_EQ(seen["shown"], seen["size"]);
            EXPECT_DOUBLE_EQ(seen["pivot"]["x"].get<double>(), frame["pivot"]["x"].get<double>());
            const test::RgbaImage& page = pages[frame["image"].get<std::string>()];
            const PixelRect place = rectOf(frame["frame"]);
            EXPECT_LE(place.x + place.w, page.width);
            EXPECT_LE(place.y + place.h, page.height);
            const std::string sprite = name.rfind("sprite ", 0) == 0 ? name.substr(7) : "";
            if (!sprite.empty()) {
                // A sprite's own frame is its figure's bounds.
                test::expectFrameOfFigure(
                    page, place, rectOf(seen["trim"]), frame["sourceSize"]["w"].get<int>(),
                    frame["sourceSize"]["h"].get<int>(), renders[std::stoi(sprite)], 0, 0, c.scale);
            }
        }
        // Every animation played by PixiJS and held by Phaser: its frames in order, each for its duration.
        const json animations = json::parse(folder.read("atlas.json"))["animations"];
        EXPECT_EQ(animations.size(), 3u);
        for (const auto& [name, frames] : animations.items()) {
            SCOPED_TRACE(name);
            json expected = json::array();
            for (const auto& frame : frames) {
                expected.push_back(
                    {{"frame", frame}, {"milliseconds", described[frame.get<std::string>()]["duration"]}});
            }
            EXPECT_EQ(pixi["animations"][name]["played"], expected);
            EXPECT_EQ(phaser["animations"][name], expected);
        }
    }
}

TEST_F(EngineAtlas, PhasersAsepriteImporterFindsEveryAnimationWithItsFramesAndDurations) {
    for (const char* format : {"json-hash", "aseprite"}) {
        const test::ToolRun run = test::runTool(
            {"export", ".", "--out", std::string(format) + ".png", "--format", format, "--padding", "1"},
            folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
    }
    const json hash = json::parse(folder.read("json-hash.json"));
    const json phaser = readBy("read-phaser.mjs", "aseprite.json", {"--aseprite"});
    ASSERT_TRUE(phaser.contains("animations"));
    // The animations, and each sprite's own frame under its name, as the hash names them.
    std::map<std::string, std::vector<std::string>> shown = hash["animations"];
    for (const auto& [name, frame] : hash["frames"].items()) {
        if (name.rfind("sprite ", 0) == 0) {
            shown[name] = {name};
        }
    }
    EXPECT_EQ(phaser["animations"].size(), shown.size());
    for (const auto& [name, frames] : shown) {
        SCOPED_TRACE(name);
        const json& animation = phaser["animations"][name];
        ASSERT_EQ(animation.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const json& was = hash["frames"][frames[i]];
            const json& seen = phaser["frames"][animation[i]["frame"].get<std::string>()];
            EXPECT_EQ(animation[i]["milliseconds"], was["duration"]);
            EXPECT_EQ(seen["frame"], was["frame"]);
            EXPECT_EQ(seen["size"]["w"], was["sourceSize"]["w"]);
            EXPECT_EQ(seen["size"]["h"], was["sourceSize"]["h"]);
            EXPECT_DOUBLE_EQ(seen["pivot"]["y"].get<double>(), was["pivot"]["y"].get<double>());
        }
    }
}

// Animations in every direction, one of 64 frames, each played by the engines as the program
// plays it: PixiJS's AnimatedSprite and Phaser's animation of the JSON hash show a turn's frames in
// its order, each for its time; Phaser's importer of Aseprite's tags keeps the frames in file order
// and plays the tag's direction itself (a reverse tag's frames reversed, a ping-pong as a yoyo).
TEST_F(EngineAtlas, EveryEnginePlaysEachAnimationInItsDirection) {
    struct Played {
        std::string name;
        const char* direction;
        std::vector<std::int32_t> sprites;
        std::vector<int> milliseconds;
        // The sprites of one turn in the order shown.
        std::vector<std::size_t> turn;
    };
    std::vector<Played> played = {
        {"ahead", "forward", {1, 2, 3}, {100, 200, 300}, {0, 1, 2}},
        {"back", "reverse", {1, 2, 3}, {100, 200, 300}, {2, 1, 0}},
        {"bounce", "ping-pong", {1, 2, 3}, {100, 200, 300}, {0, 1, 2, 1}},
        {"long", "ping-pong", {}, {}, {}},
    };
    // 64 frames of the three sprites in turn, of 50 to 200 ms (3 ticks are 50 ms exactly).
    Played& longest = played.back();
    std::string frames64 = "64,";
    for (int i = 0; i < 64; ++i) {
        longest.sprites.push_back(1 + i % 3);
        longest.milliseconds.push_back(50 * (1 + i % 4));
        frames64 += std::to_string(1 + i % 3) + "," + std::to_string(3 * (1 + i % 4)) + ",";
        longest.turn.push_back(static_cast<std::size_t>(i));
    }
    for (std::size_t i = 62; i >= 1; --i) {
        longest.turn.push_back(i);
    }
    std::string animations = "animations 2,\n" + std::to_string(played.size()) + ",\n";
    for (const Played& p : played) {
        animations += p.name + " " + p.direction + "\n";
        if (p.name == "long") {
            animations += frames64 + "\n";
        } else {
            animations += "3,1,6,2,12,3,18,\n";
        }
    }
    folder.write("animations.txt", animations);
    // The JSON hash on one page and, trimmed frames of about 72x146 on pages of 160, on several,
    // where a frame shown again is listed on the page of its region.
    const struct {
        const char* out;
        std::vector<std::string> options;
    } exports[] = {{"json-hash.png", {}},
                   {"pages.png", {"--max-size", "160"}},
                   {"aseprite.png", {"--format", "aseprite"}}};
    for (const auto& e : exports) {
        std::vector<std::string> arguments = {"export", ".", "--out", e.out};
        arguments.insert(arguments.end(), e.options.begin(), e.options.end());
        const test::ToolRun run = test::runTool(arguments, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
    }
    ASSERT_TRUE(std::filesystem::exists(folder.root() / "pages-1.png"));
    ASSERT_FALSE(std::filesystem::exists(folder.root() / "json-hash-1.png"));
    // What each engine shows of a turn: the sprite of each frame, told by its region (its place
    // and page), and its time.
    const auto spriteOf = [](const json& engineFrames, const json& frame) {
        for (const std::int32_t id : {1, 2, 3}) {
            const json& sprite = engineFrames["sprite " + std::to_string(id)];
            if (sprite["frame"] == frame["frame"] && sprite["image"] == frame["image"]) {
                return id;
            }
        }
        return 0;
    };
    // Not const: a name an engine lacks reads as null rather than past the end.
    json pixi = readBy("read-pixi.mjs", "json-hash.json");
    json phaser = readBy("read-phaser.mjs", "json-hash.json");
    json pixiPages = readBy("read-pixi.mjs", "pages.json");
    json phaserPages = readBy("read-phaser.mjs", "pages.json");
    json aseprite = readBy("read-phaser.mjs", "aseprite.json", {"--aseprite"});
    const json hash = json::parse(folder.read("json-hash.json"));
    ASSERT_TRUE(pixi.contains("animations") && phaser.contains("animations") &&
                pixiPages.contains("animations") && phaserPages.contains("animations") &&
                aseprite.contains("animations"));
    // The sprites' own frames by index in the Aseprite layout, named after their tags.
    json asepriteSprites;
    const json asepriteFile = json::parse(folder.read("aseprite.json"));
    for (const json& tag : asepriteFile["meta"]["frameTags"]) {
        const std::string name = tag["name"];
        if (name.starts_with("sprite ")) {
            asepriteSprites[name] = aseprite["frames"][std::to_string(tag["from"].get<int>())];
        }
    }
    // The repeated frames show regions of the animations' own frames: the atlas holds the sprites'
    // three pictures and the swap's two, however often the turns show them.
    for (const json* engine : {&pixi, &pixiPages}) {
        std::set<std::string> regions;
        for (const auto& [name, frame] : (*engine)["frames"].items()) {
            regions.insert(frame["image"].dump() + frame["frame"].dump());
        }
        EXPECT_EQ(regions.size(), 5u);
    }
    for (const Played& p : played) {
        SCOPED_TRACE(p.name);
        std::vector<std::int32_t> sprites;
        std::vector<int> milliseconds;
        for (const std::size_t i : p.turn) {
            sprites.push_back(p.sprites[i]);
            milliseconds.push_back(p.milliseconds[i]);
        }
        const struct {
            const char* engine;
            json shown;
            json frames;
        } engines[] = {{"PixiJS", pixi["animations"][p.name]["played"], pixi["frames"]},
                       {"Phaser", phaser["animations"][p.name], phaser["frames"]},
                       {"PixiJS, pages", pixiPages["animations"][p.name]["played"], pixiPages["frames"]},
                       {"Phaser, pages", phaserPages["animations"][p.name], phaserPages["frames"]}};
        for (auto& e : engines) {
            SCOPED_TRACE(e.engine);
            ASSERT_EQ(e.shown.size(), p.turn.size());
            std::vector<std::int32_t> seen;
            std::vector<int> times;
            std::set<std::string> names;
            for (const json& shown : e.shown) {
                const std::string name = shown["frame"];
                names.insert(name);
                seen.push_back(spriteOf(e.frames, e.frames[name]));
                times.push_back(shown["milliseconds"]);
            }
            EXPECT_EQ(seen, sprites);
            EXPECT_EQ(times, milliseconds);
            // Each entry once in a turn, so that an engine's list loops without showing an end twice.
            EXPECT_EQ(names.size(), p.turn.size());
        }
        EXPECT_FALSE(phaser["yoyo"][p.name].get<bool>());
        // Phaser's importer: the frames of file order, reversed for a reverse tag; a ping-pong's
        // return is Phaser's yoyo, which goes back over the frames between the ends.
        const bool pingPong = std::string(p.direction) == "ping-pong";
        std::vector<std::int32_t> imported(p.sprites);
        std::vector<int> importedTimes(p.milliseconds);
        if (std::string(p.direction) == "reverse") {
            std::reverse(imported.begin(), imported.end());
            std::reverse(importedTimes.begin(), importedTimes.end());
        }
        const json& tagged = aseprite["animations"][p.name];
        std::vector<std::int32_t> seen;
        std::vector<int> times;
        for (const json& shown : tagged) {
            seen.push_back(spriteOf(asepriteSprites, aseprite["frames"][shown["frame"].get<std::string>()]));
            times.push_back(shown["milliseconds"]);
        }
        EXPECT_EQ(seen, imported);
        EXPECT_EQ(times, importedTimes);
        EXPECT_EQ(aseprite["yoyo"][p.name].get<bool>(), pingPong);
    }
    EXPECT_EQ(hash["animations"].size(), played.size() + 1);
}

TEST_F(EngineAtlas, ResolutionTellsPixiJsHowManyPixelsMakeAUnit) {
    for (const char* resolution : {"2", "1.5"}) {
        SCOPED_TRACE(resolution);
        const test::ToolRun run =
            test::runTool({"export", ".", "--out", "atlas.png", "--resolution", resolution}, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(json::parse(folder.read("atlas.json"))["meta"]["scale"], resolution);
        const json pixi = readBy("read-pixi.mjs", "atlas.json");
        ASSERT_TRUE(pixi.contains("frames"));
        EXPECT_DOUBLE_EQ(pixi["resolution"].get<double>(), std::stod(resolution));
        for (const auto& [name, frame] : pixi["frames"].items()) {
            SCOPED_TRACE(name);
            EXPECT_DOUBLE_EQ(frame["shown"]["w"].get<double>() * std::stod(resolution),
                             frame["size"]["w"].get<double>());
        }
    }
}

// The README's examples are the code these tests run, quoted whole.
TEST(EngineExamples, TheReadmeQuotesTheTestedExamplesWhole) {
    const std::string readme = test::readFile(engineFolder / ".." / ".." / "README.md");
    for (const char* example : {"pixi-example.mjs", "phaser-example.mjs"}) {
        SCOPED_TRACE(example);
        const std::string code = test::readFile(engineFolder / example);
        ASSERT_FALSE(code.empty());
        EXPECT_NE(readme.find("```js\n" + code + "```\n"), std::string::npos)
            << "README.md does not quote tests/engine/" << example << " whole in a js block";
    }
}

// A game picks a variant by name: both engines load an export of variants, passing over the key
// that says each frame's variant, and find every variant's animations, "walk/green" beside "walk",
// with their frames, each the render of its sprite in the variant.
TEST_F(EngineAtlas, BothEnginesFindEveryVariantsAnimationsWithTheirFrames) {
    folder.write("variants.txt",
                 "2,\ngreen\n0,0,\n3,\n#ec5846 #46b45a\n#b8363a #2e8a44\n#ff9270 #8ee08a\n0,\n"
                 "left\n1,0,\n0,\n0,\n");
    const std::vector<std::string> variants = {"green", "left"};
    std::map<std::string, test::RgbaImage> figures;
    for (const std::string& variant : variants) {
        for (const std::int32_t id : {1, 2, 3}) {
            const std::string name = "sprite " + std::to_string(id) + "/" + variant;
            const test::ToolRun run =
                test::runTool({"render", ".", "--sprite", std::to_string(id), "--figure", "--variant",
                               variant, "--out", "variant.png"},
                              folder.root());
            ASSERT_EQ(run.status, 0) << run.output;
            figures[name] = test::readPng(folder.root() / "variant.png");
        }
    }
    for (const bool onPages : {false, true}) {
        SCOPED_TRACE(onPages ? "on pages" : "one page");
        std::vector<std::string> arguments = {"export", ".", "--out", "atlas.png", "--variants", "all"};
        if (onPages) {
            arguments.insert(arguments.end(), {"--max-size", "240"});
        }
        const test::ToolRun run = test::runTool(arguments, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
        const json first = json::parse(folder.read("atlas.json"));
        const std::size_t pages =
            1 +
            (first["meta"].contains("related_multi_packs") ? first["meta"]["related_multi_packs"].size() : 0);
        EXPECT_EQ(pages > 1, onPages);
        std::map<std::string, json> described;
        std::map<std::string, test::RgbaImage> pictures;
        for (std::size_t page = 0; page < pages; ++page) {
            const std::string stem = page == 0 ? "atlas" : "atlas-" + std::to_string(page);
            ASSERT_TRUE(std::filesystem::exists(folder.root() / (stem + ".png"))) << stem;
            pictures[stem + ".png"] = test::readPng(folder.root() / (stem + ".png"));
            const json description = json::parse(folder.read(stem + ".json"));
            for (const auto& [name, frame] : description["frames"].items()) {
                described[name] = frame;
                described[name]["image"] = stem + ".png";
            }
        }
        EXPECT_FALSE(std::filesystem::exists(folder.root() / ("atlas-" + std::to_string(pages) + ".png")));
        const json pixi = readBy("read-pixi.mjs", "atlas.json");
        const json phaser = readBy("read-phaser.mjs", "atlas.json");
        ASSERT_TRUE(pixi.contains("frames") && phaser.contains("frames"));
        EXPECT_EQ(pixi["frames"].size(), described.size());
        for (const auto& [name, frame] : described) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(pixi["frames"].contains(name));
            const json& seen = pixi["frames"][name];
            EXPECT_EQ(seen, phaser["frames"][name]);
            EXPECT_EQ(seen["frame"], frame["frame"]);
            EXPECT_EQ(seen["image"], frame["image"]);
            EXPECT_DOUBLE_EQ(seen["pivot"]["x"].get<double>(), frame["pivot"]["x"].get<double>());
            if (const auto figure = figures.find(name); figure != figures.end()) {
                test::expectFrameOfFigure(pictures[frame["image"].get<std::string>()], rectOf(frame["frame"]),
                                          rectOf(seen["trim"]), frame["sourceSize"]["w"].get<int>(),
                                          frame["sourceSize"]["h"].get<int>(), figure->second, 0, 0, 2);
            }
        }
        // Every sprite's and animation's name again in each variant, its frames those of the plain one
        // with the variant's name in theirs, each for the same time; and each frame names its variant.
        const json animations = first["animations"];
        for (const std::string plain : {"walk", "wave", "swap"}) {
            ASSERT_TRUE(animations.contains(plain));
            for (const std::string& variant : variants) {
                const std::string name = plain + "/" + variant;
                SCOPED_TRACE(name);
                ASSERT_TRUE(animations.contains(name));
                json expected = json::array();
                for (const json& frame : animations[plain]) {
                    std::string shown = frame;
                    shown.insert(plain.size(), "/" + variant);
                    EXPECT_EQ(described[shown]["variant"], variant);
                    expected.push_back({{"frame", shown},
                                        {"milliseconds", described[frame.get<std::string>()]["duration"]}});
                }
                EXPECT_EQ(pixi["animations"][name]["played"], expected);
                EXPECT_EQ(phaser["animations"][name], expected);
            }
        }
        for (const std::string name : {"sprite 1/green", "sprite 2/left", "sprite 3/green"}) {
            EXPECT_TRUE(figures.contains(name) && described.contains(name)) << name;
        }
    }
    // Phaser's importer of Aseprite's layout finds them as tags.
    const test::ToolRun run =
        test::runTool({"export", ".", "--out", "aseprite.png", "--variants", "green", "--format", "aseprite"},
                      folder.root());
    ASSERT_EQ(run.status, 0) << run.output;
    const json phaser = readBy("read-phaser.mjs", "aseprite.json", {"--aseprite"});
    for (const char* name : {"walk/green", "wave/green", "swap/green", "sprite 1/green", "walk"}) {
        EXPECT_TRUE(phaser["animations"].contains(name)) << name;
    }
    EXPECT_EQ(phaser["animations"]["walk/green"].size(), phaser["animations"]["walk"].size());
}

} // namespace
} // namespace partsprite
