// The tool's formats written from a small model made by hand, of two pages: what each file holds
// against the model, as an engine reads it (the engines themselves read real exports in
// tests/engine).
#include "data/StagedFile.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "tool/AsepriteFormat.h"
#include "tool/AtlasModel.h"
#include "tool/JsonHashFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace partsprite {
namespace {

using json = nlohmann::ordered_json;

// Two sprites and a walk of them, the walk's second frame on the second page, and a region
// that no frame trims (the whole source kept).
AtlasModel twoPages(double resolution = 1.0) {
    AtlasModel model;
    model.pages = {{"hero.png", 64, 32}, {"hero-1.png", 16, 16}};
    model.resolution = resolution;
    AtlasRegion first;
    first.spriteId = 1;
    first.box = {-10, -20, 20, 30};
    first.x = 2;
    first.y = 1;
    AtlasRegion second;
    second.spriteId = 2;
    second.box = {0, 0, 8, 8};
    second.page = 1;
    second.x = 4;
    second.y = 4;
    model.regions = {first, second};
    model.frames = {{"sprite 1", 0, 350, {-12, -24, 24, 36}, 0.0, 12.0, {}},
                    {"sprite 2", 1, 350, {0, 0, 8, 8}, 4.0, 8.0, {}},
                    {"walk #0", 0, 17, {-12, -24, 24, 36}, 0.0, 12.0, {}},
                    {"walk #1", 1, 16, {-8, -28, 24, 36}, 4.0, 8.0, {}}};
    model.animations = {{"walk", 2, 3}};
    return model;
}

// The files `format` writes of `model` for hero.png, parsed.
std::vector<json> written(const AtlasFormat& format, const AtlasModel& model, test::FixtureFolder& folder) {
    const std::vector<std::string> names = format.files(folder.path("hero.png"), model.pages.size());
    std::vector<StagedFile> staged;
    for (const std::string& name : names) {
        staged.emplace_back(name);
    }
    format.write(model, staged);
    std::vector<json> files;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(staged[i].commit()) << staged[i].error();
        files.push_back(json::parse(test::readFile(names[i])));
    }
    return files;
}

// A frame as both formats give it: its place in its page, its trim in its source, the source's size,
// the pivot as a fraction of the source, and its time.
void expectFrame(const json& entry, const AtlasModel& model, const AtlasFrame& frame) {
    const AtlasRegion& region = model.regionOf(frame);
    EXPECT_EQ(entry["frame"],
              json({{"x", region.x}, {"y", region.y}, {"w", region.box.width}, {"h", region.box.height}}));
    EXPECT_EQ(entry["trimmed"], region.box != frame.source);
    const AtlasRect trim{region.box.x - frame.source.x, region.box.y - frame.source.y, region.box.width,
                         region.box.height};
    EXPECT_EQ(entry["spriteSourceSize"],
              json({{"x", trim.x}, {"y", trim.y}, {"w", trim.width}, {"h", trim.height}}));
    EXPECT_EQ(entry["sourceSize"], json({{"w", frame.source.width}, {"h", frame.source.height}}));
    EXPECT_DOUBLE_EQ(entry["pivot"]["x"].get<double>(), (frame.pivotX - frame.source.x) / frame.source.width);
    EXPECT_DOUBLE_EQ(entry["pivot"]["y"].get<double>(),
                     (frame.pivotY - frame.source.y) / frame.source.height);
    EXPECT_EQ(entry["anchor"], entry["pivot"]);
    EXPECT_EQ(entry["duration"], frame.milliseconds);
}

TEST(JsonHashLayout, EachPageHoldsItsFramesAndTheFirstLinksAndListsEveryPage) {
    test::FixtureFolder folder;
    const AtlasModel model = twoPages();
    const std::vector<json> files = written(JsonHashFormat(), model, folder);
    ASSERT_EQ(files.size(), 2u);
    const struct {
        std::size_t page;
        std::vector<std::size_t> frames;
    } pages[] = {{0, {0, 2}}, {1, {1, 3}}};
    for (const auto& page : pages) {
        SCOPED_TRACE("page " + std::to_string(page.page));
        const json& file = files[page.page];
        EXPECT_EQ(file["meta"]["image"], model.pages[page.page].image);
        EXPECT_EQ(file["meta"]["size"],
                  json({{"w", model.pages[page.page].width}, {"h", model.pages[page.page].height}}));
        EXPECT_EQ(file["meta"]["scale"], "1");
        ASSERT_EQ(file["frames"].size(), page.frames.size());
        // In the model's order, which the frames of an animation keep.
        std::size_t i = 0;
        for (const auto& [name, entry] : file["frames"].items()) {
            const AtlasFrame& frame = model.frames[page.frames[i++]];
            SCOPED_TRACE(frame.name);
            EXPECT_EQ(name, frame.name);
            expectFrame(entry, model, frame);
        }
        const json& texture = files[0]["textures"][page.page];
        EXPECT_EQ(texture["image"], model.pages[page.page].image);
        EXPECT_EQ(texture["size"], file["meta"]["size"]);
        ASSERT_EQ(texture["frames"].size(), page.frames.size());
        for (std::size_t f = 0; f < page.frames.size(); ++f) {
            json entry = texture["frames"][f];
            EXPECT_EQ(entry["filename"], model.frames[page.frames[f]].name);
            entry.erase("filename");
            EXPECT_EQ(entry, file["frames"][model.frames[page.frames[f]].name]);
        }
    }
    // Only the first names the others, and the animations, on every page, in Phaser's list too.
    EXPECT_EQ(files[0]["meta"]["related_multi_packs"], json::array({"hero-1.json"}));
    EXPECT_FALSE(files[1]["meta"].contains("related_multi_packs"));
    EXPECT_FALSE(files[1].contains("textures"));
    EXPECT_FALSE(files[1].contains("animations"));
    const json walk = {{"walk", {"walk #0", "walk #1"}}};
    EXPECT_EQ(files[0]["animations"], walk);
    EXPECT_EQ(files[0]["textures"][0]["animations"], walk);
    EXPECT_EQ(files[0]["textures"].size(), 2u);
    // Indices into one page's frames would mislead with two.
    EXPECT_FALSE(files[0]["meta"].contains("frameTags"));
}

TEST(JsonHashLayout, NamesAFileForEveryPage) {
    const JsonHashFormat format;
    EXPECT_EQ(format.files("out/hero.png", 1), (std::vector<std::string>{"out/hero.json"}));
    EXPECT_EQ(format.files("out/hero.png", 3),
              (std::vector<std::string>{"out/hero.json", "out/hero-1.json", "out/hero-2.json"}));
    EXPECT_EQ(AtlasPage::pictureOf("out/hero.png", 2), "out/hero-2.png");
    EXPECT_EQ(AtlasPage::pictureOf("hero.png", 0), "hero.png");
}

TEST(AsepriteLayout, FramesByIndexAndTagsOfIndicesForEveryAnimationAndLoneFrame) {
    test::FixtureFolder folder;
    AtlasModel model = twoPages(1.5);
    // One page: the second region moved onto the first.
    model.pages.pop_back();
    model.regions[1].page = 0;
    model.regions[1].x = 40;
    const std::vector<json> files = written(AsepriteFormat(), model, folder);
    ASSERT_EQ(files.size(), 1u);
    const json& file = files[0];
    ASSERT_TRUE(file["frames"].is_array());
    ASSERT_EQ(file["frames"].size(), model.frames.size());
    for (std::size_t i = 0; i < model.frames.size(); ++i) {
        SCOPED_TRACE(model.frames[i].name);
        EXPECT_EQ(file["frames"][i]["filename"], std::to_string(i));
        expectFrame(file["frames"][i], model, model.frames[i]);
    }
    const json tags = json::array({{{"name", "sprite 1"}, {"from", 0}, {"to", 0}, {"direction", "forward"}},
                                   {{"name", "sprite 2"}, {"from", 1}, {"to", 1}, {"direction", "forward"}},
                                   {{"name", "walk"}, {"from", 2}, {"to", 3}, {"direction", "forward"}}});
    EXPECT_EQ(file["meta"]["frameTags"], tags);
    EXPECT_EQ(file["meta"]["image"], "hero.png");
    EXPECT_EQ(file["meta"]["scale"], "1.5");
    EXPECT_FALSE(AsepriteFormat().describesPages());
}

} // namespace
} // namespace partsprite
