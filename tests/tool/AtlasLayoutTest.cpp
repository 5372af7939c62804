// The tool's formats written from a small model made by hand, of two pages: what each file holds
// against the model, as an engine reads it (the engines themselves read real exports in
// tests/engine).
#include "data/StagedFile.h"
#include "scene/AnimationDirection.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "tool/AsepriteFormat.h"
#include "tool/AtlasModel.h"
#include "tool/JsonHashFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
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

// Sprite 1 on the first page and sprite 2 on the second, and a walk of `count` frames that shows
// them in turn, frame i for 10 + i milliseconds.
AtlasModel walkOf(std::size_t count, AnimationDirection direction) {
    AtlasModel model = twoPages();
    model.frames.resize(2);
    for (std::size_t i = 0; i < count; ++i) {
        model.frames.push_back({AtlasAnimation::frameName("walk", i),
                                i % 2,
                                static_cast<std::uint32_t>(10 + i),
                                {-12, -28, 24, 40},
                                0.0,
                                12.0,
                                {}});
    }
    model.animations = {{"walk", 2, 1 + count, direction}};
    return model;
}

struct TurnCase {
    const char* what;
    std::size_t count;
    AnimationDirection direction;
    // The walk's frames (0 its first) in the order one turn shows them.
    std::vector<std::size_t> order;
};

std::vector<std::size_t> pingPongOf(std::size_t count) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < count; ++i) {
        order.push_back(i);
    }
    for (std::size_t i = count - 2; i >= 1; --i) {
        order.push_back(i);
    }
    return order;
}

std::vector<std::size_t> reverseOf(std::size_t count) {
    std::vector<std::size_t> order;
    for (std::size_t i = count; i > 0; --i) {
        order.push_back(i - 1);
    }
    return order;
}

const TurnCase turnCases[] = {
    {"forward", 3, AnimationDirection::forward, {0, 1, 2}},
    {"reverse", 3, AnimationDirection::reverse, {2, 1, 0}},
    {"ping-pong", 3, AnimationDirection::pingPong, {0, 1, 2, 1}},
    {"ping-pong of two", 2, AnimationDirection::pingPong, {0, 1}},
    {"ping-pong of one", 1, AnimationDirection::pingPong, {0}},
    {"reverse of 64", 64, AnimationDirection::reverse, reverseOf(64)},
    {"ping-pong of 64", 64, AnimationDirection::pingPong, pingPongOf(64)},
};

// The direction of a tag as Aseprite spells it.
const char* asepriteWord(AnimationDirection direction) {
    switch (direction) {
    case AnimationDirection::reverse:
        return "reverse";
    case AnimationDirection::pingPong:
        return "pingpong";
    case AnimationDirection::forward:
        break;
    }
    return "forward";
}

TEST(JsonHashLayout, AnimationsListTheFramesOfATurnInTheOrderShownEachRegionStoredOnce) {
    for (const TurnCase& c : turnCases) {
        SCOPED_TRACE(c.what);
        test::FixtureFolder folder;
        const AtlasModel model = walkOf(c.count, c.direction);
        const std::vector<json> files = written(JsonHashFormat(), model, folder);
        ASSERT_EQ(files.size(), 2u);
        std::map<std::string, std::pair<std::size_t, json>> entries;
        for (std::size_t page = 0; page < files.size(); ++page) {
            for (const auto& [name, entry] : files[page]["frames"].items()) {
                EXPECT_TRUE(entries.emplace(name, std::pair{page, entry}).second) << name << " twice";
            }
        }
        const json& names = files[0]["animations"]["walk"];
        EXPECT_EQ(files[0]["textures"][0]["animations"]["walk"], names);
        ASSERT_EQ(names.size(), c.order.size());
        std::set<std::string> listed;
        for (std::size_t k = 0; k < c.order.size(); ++k) {
            const std::string name = names[k];
            SCOPED_TRACE(name);
            EXPECT_TRUE(listed.insert(name).second) << "an entry shown twice in a turn";
            const AtlasFrame& frame = model.frames[2 + c.order[k]];
            // The frame's own entry the first time, else one of its own of the same region and time,
            // on the page that holds the region.
            EXPECT_EQ(name, k < c.count ? frame.name : AtlasAnimation::frameName("walk", k));
            ASSERT_TRUE(entries.contains(name));
            EXPECT_EQ(entries[name].first, model.regionOf(frame).page);
            expectFrame(entries[name].second, model, frame);
        }
        // Nothing but the sprites and the frames listed; Phaser's list of each page holds the same.
        EXPECT_EQ(entries.size(), 2 + listed.size());
        for (std::size_t page = 0; page < files.size(); ++page) {
            const json& texture = files[0]["textures"][page];
            ASSERT_EQ(texture["frames"].size(), files[page]["frames"].size());
            for (json entry : texture["frames"]) {
                const std::string name = entry["filename"];
                entry.erase("filename");
                EXPECT_EQ(entry, files[page]["frames"][name]) << name;
            }
        }
    }
}

TEST(JsonHashLayout, OnePagesTagsCountTheFramesInFileOrderWithTheDirection) {
    for (const TurnCase& c : turnCases) {
        SCOPED_TRACE(c.what);
        test::FixtureFolder folder;
        AtlasModel model = walkOf(c.count, c.direction);
        model.pages.pop_back();
        model.regions[1].page = 0;
        model.regions[1].x = 40;
        const json file = written(JsonHashFormat(), model, folder).front();
        const char* word = asepriteWord(c.direction);
        EXPECT_EQ(file["meta"]["frameTags"],
                  json::array({{{"name", "walk"}, {"from", 2}, {"to", 1 + c.count}, {"direction", word}}}));
        // The hash's first entries are the model's frames in its order, which the tag's indices count.
        std::vector<std::string> order;
        for (const auto& [name, entry] : file["frames"].items()) {
            order.push_back(name);
        }
        ASSERT_GE(order.size(), model.frames.size());
        for (std::size_t i = 0; i < model.frames.size(); ++i) {
            EXPECT_EQ(order[i], model.frames[i].name);
        }
    }
}

TEST(AsepriteLayout, FramesInFileOrderAndTheTagsDirectionInAsepritesWords) {
    for (const TurnCase& c : turnCases) {
        SCOPED_TRACE(c.what);
        test::FixtureFolder folder;
        AtlasModel model = walkOf(c.count, c.direction);
        model.pages.pop_back();
        model.regions[1].page = 0;
        model.regions[1].x = 40;
        const json file = written(AsepriteFormat(), model, folder).front();
        // Every frame once, as its loaders play the tag's frames in the tag's direction themselves.
        ASSERT_EQ(file["frames"].size(), model.frames.size());
        for (std::size_t i = 0; i < model.frames.size(); ++i) {
            SCOPED_TRACE(model.frames[i].name);
            expectFrame(file["frames"][i], model, model.frames[i]);
        }
        const char* word = asepriteWord(c.direction);
        const json tags =
            json::array({{{"name", "sprite 1"}, {"from", 0}, {"to", 0}, {"direction", "forward"}},
                         {{"name", "sprite 2"}, {"from", 1}, {"to", 1}, {"direction", "forward"}},
                         {{"name", "walk"}, {"from", 2}, {"to", 1 + c.count}, {"direction", word}}});
        EXPECT_EQ(file["meta"]["frameTags"], tags);
    }
}

} // namespace
} // namespace partsprite
