// The export command through the built tool: what it writes against `render --sprite`, and what
// it refuses.
#include "data/StagedFile.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"
#include "tool/AtlasCheck.h"
#include "tool/AtlasExport.h"
#include "tool/GifDelays.h"
#include "tool/TerminalProgress.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace partsprite {
namespace {

// Ordered as the file is, since the frame tags count frames in file order.
using json = nlohmann::ordered_json;
using test::FixtureFolder;
using test::PixelRect;
using test::runTool;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

TEST(AtlasDurations, CarryTheRoundingToWholeMilliseconds) {
    const struct {
        std::vector<std::uint32_t> ticks;
        std::vector<std::uint32_t> milliseconds;
    } cases[] = {
        {{21}, {350}},
        {{1, 1, 1}, {17, 16, 17}},
        // 1, 3 and 6 ticks end at 16.7, 50 and 100 ms.
        {{1, 2, 3}, {17, 33, 50}},
        {{21, 21, 21, 21}, {350, 350, 350, 350}},
        {{7, 7, 7}, {117, 116, 117}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ticks));
        EXPECT_EQ(GifDelays::milliseconds(c.ticks), c.milliseconds);
    }
}

PixelRect rectOf(const json& r) {
    return PixelRect{r.at("x").get<int>(), r.at("y").get<int>(), r.at("w").get<int>(), r.at("h").get<int>()};
}

// A box of figure space in the pixels of `scale`: at scale 1 those of even figure coordinates,
// grown to the whole pixels it touches.
PixelRect atScale(PixelRect box, int scale) {
    if (scale == 2) {
        return box;
    }
    const auto down = [](int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); };
    const auto up = [&](int v) { return -down(-v); };
    return {down(box.x), down(box.y), up(box.x + box.w) - down(box.x), up(box.y + box.h) - down(box.y)};
}

// A folder of the sample's datafile with lists of a test's own, and the atlas exported from it.
class Export : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
        std::filesystem::copy_file(sampleData / "charparts.txt", folder.root() / "charparts.txt");
        std::filesystem::copy_file(sampleData / "sprits.txt", folder.root() / "sprits.txt");
    }

    test::ToolRun exportAtlas(std::vector<std::string> options) {
        std::vector<std::string> arguments{"export", folder.root().string(), "--out", "atlas.png"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runTool(arguments, folder.root());
    }

    json description() { return json::parse(folder.read("atlas.json")); }

    // The figure `render --figure` draws of `id`: its figure's bounds, transparent where nothing is.
    test::RgbaImage figure(std::int32_t id) {
        const test::ToolRun run = runTool({"render", folder.root().string(), "--sprite", std::to_string(id),
                                           "--figure", "--out", "figure.png"},
                                          folder.root());
        EXPECT_EQ(run.status, 0) << run.output;
        return test::readPng(folder.root() / "figure.png");
    }

    // What a frame shows: the sprite, its figure's bounds and the untrimmed frame of its animation
    // (none: the sprite's own bounds), in figure space, worked out by hand from the lists.
    struct Shown {
        std::int32_t id = 0;
        PixelRect bounds;
        std::optional<PixelRect> source;
    };

    // Every frame of the atlas against the figure of the sprite it shows, placed in its untrimmed
    // frame, with the pivot at the feet of that frame.
    void expectFramesOfFigures(const std::map<std::string, Shown>& shown, int scale) {
        const json atlasJson = description();
        const test::RgbaImage atlas = test::readPng(folder.root() / "atlas.png");
        EXPECT_EQ(atlas.width, atlasJson["meta"]["size"]["w"]);
        EXPECT_EQ(atlas.height, atlasJson["meta"]["size"]["h"]);
        for (const auto& [name, what] : shown) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(atlasJson["frames"].contains(name));
            const json& frame = atlasJson["frames"][name];
            const PixelRect source = what.source.value_or(what.bounds);
            const PixelRect expected = atScale(source, scale);
            ASSERT_EQ(frame["sourceSize"]["w"], expected.w);
            ASSERT_EQ(frame["sourceSize"]["h"], expected.h);
            EXPECT_DOUBLE_EQ(frame["pivot"]["x"].get<double>() * expected.w,
                             (source.x + source.w / 2.0) * scale / 2.0 - expected.x);
            EXPECT_DOUBLE_EQ(frame["pivot"]["y"].get<double>() * expected.h,
                             (source.y + source.h) * scale / 2.0 - expected.y);
            const int step = 2 / scale;
            test::expectFrameOfFigure(
                atlas, rectOf(frame["frame"]), rectOf(frame["spriteSourceSize"]), expected.w, expected.h,
                figure(what.id), what.bounds.x - expected.x * step, what.bounds.y - expected.y * step, scale);
        }
    }

    FixtureFolder folder;
};

TEST_F(Export, EveryFrameIsTheRenderOfItsSpriteTrimmedAtEitherScale) {
    // Sprite 4's root is its lowest and rightmost slot: the head stands up and to the left of it, at
    // odd offsets, so that halving keeps the even pixels of the doubled frame.
    // Sprite 5 is a part cut from the background itself, entry 0, as the program lets a part be.
    folder.write("sprits.txt", std::string(folder.read("sprits.txt")).replace(0, 2, "5,") +
                                   "4,0,32,32,2,1,0,0,3,-41,-31,\n5,0,32,32,1,8,0,0,\n");
    folder.write("charparts.txt",
                 std::string(folder.read("charparts.txt")).replace(0, 2, "8,") + "ground\n8,0,3,11,32,32,\n");
    folder.write("animations.txt", "1,\nwalk\n3,1,1,4,1,2,1,\n");
    // The parts' rectangles, from the root's top-left corner: legs at (0, 0), torso and arms at
    // (8, -40), the head at (8, -76), the hat at (8, -82), each 64 pixels square, the hat 64x32.
    const PixelRect one{0, -76, 72, 140};
    const PixelRect two{0, -82, 72, 146};
    const PixelRect square{0, 0, 64, 64};
    const PixelRect four{-41, -31, 105, 95};
    const PixelRect walk{-41, -82, 113, 146};
    const std::map<std::string, Shown> shown = {{"sprite 1", {1, one, std::nullopt}},
                                                {"sprite 2", {2, two, std::nullopt}},
                                                {"sprite 3", {3, square, std::nullopt}},
                                                {"sprite 4", {4, four, std::nullopt}},
                                                {"sprite 5", {5, square, std::nullopt}},
                                                {"walk #0", {1, one, walk}},
                                                {"walk #1", {4, four, walk}},
                                                {"walk #2", {2, two, walk}}};
    for (const int scale : {2, 1}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const test::ToolRun run = exportAtlas({"--scale", std::to_string(scale), "--padding", "1"});
        ASSERT_EQ(run.status, 0) << run.output;
        // Quiet when its output is not a terminal.
        EXPECT_EQ(run.output, "");
        expectFramesOfFigures(shown, scale);
        // The picture's pixels are the game's, at either scale, unless the author says otherwise.
        EXPECT_EQ(description()["meta"]["scale"], "1");
    }
}

TEST_F(Export, ExtrudedEdgesRepeatEachFramesOutermostPixels) {
    for (const int edge : {1, 3}) {
        SCOPED_TRACE("extruded " + std::to_string(edge));
        const test::ToolRun run = exportAtlas({"--extrude", std::to_string(edge), "--padding", "1"});
        ASSERT_EQ(run.status, 0) << run.output;
        const test::RgbaImage atlas = test::readPng(folder.root() / "atlas.png");
        const json plain = description();
        for (const auto& [name, frame] : plain["frames"].items()) {
            SCOPED_TRACE(name);
            const test::PixelRect place = rectOf(frame["frame"]);
            // The pixel of the frame nearest to each of the edge's: straight out from a side, the
            // corner's own in a corner.
            for (int y = place.y - edge; y < place.y + place.h + edge; ++y) {
                for (int x = place.x - edge; x < place.x + place.w + edge; ++x) {
                    const int nearestX = std::clamp(x, place.x, place.x + place.w - 1);
                    const int nearestY = std::clamp(y, place.y, place.y + place.h - 1);
                    if (nearestX == x && nearestY == y) {
                        continue;
                    }
                    ASSERT_TRUE(std::equal(atlas.at(x, y), atlas.at(x, y) + 4, atlas.at(nearestX, nearestY)))
                        << "(" << x << ", " << y << ") is not (" << nearestX << ", " << nearestY << ")";
                }
            }
            // The padding beyond the edge stays clear.
            EXPECT_EQ(atlas.at(place.x - edge - 1, place.y)[3], 0);
        }
    }
    // The frames are where and what they were without the edges: the sample's three figures, each
    // in its own bounds from the root's top-left corner.
    expectFramesOfFigures({{"sprite 1", {1, {0, -76, 72, 140}, std::nullopt}},
                           {"sprite 2", {2, {0, -82, 72, 146}, std::nullopt}},
                           {"sprite 3", {3, {0, 0, 64, 64}, std::nullopt}}},
                          2);
}

TEST_F(Export, FramesThatOnePageCannotHoldGoOnNumberedPagesEachDescribedAndLinked) {
    // Five sprites of one 32x32 cell each, whole frames of 64x64: a page of 192 holds all five, one
    // of 128 four exactly, one pixel less one a page. In powers of two, 128 holds four on 128x128,
    // the last page, of one frame, 64x64; 127 is 64, one frame a page.
    folder.write("sprits.txt", "5,\n1,0,32,32,1,7,0,0,\n2,0,32,32,1,7,0,0,\n3,0,32,32,1,7,0,0,\n"
                               "4,0,32,32,1,7,0,0,\n5,0,32,32,1,7,0,0,\n");
    const struct {
        const char* maxSize;
        bool powerOfTwo;
        std::vector<std::size_t> perPage;
    } cases[] = {
        {"192", false, {5}},   {"128", false, {4, 1}},         {"127", false, {1, 1, 1, 1, 1}},
        {"128", true, {4, 1}}, {"127", true, {1, 1, 1, 1, 1}},
    };
    std::map<std::int32_t, test::RgbaImage> figures;
    for (const std::int32_t id : {1, 2, 3, 4, 5}) {
        figures[id] = figure(id);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--max-size ") + c.maxSize + (c.powerOfTwo ? " --pot" : ""));
        for (const auto& entry : std::filesystem::directory_iterator(folder.root())) {
            if (entry.path().filename().string().rfind("atlas", 0) == 0) {
                std::filesystem::remove(entry.path());
            }
        }
        std::vector<std::string> options = {"--no-trim", "--no-swap", "--max-size", c.maxSize};
        if (c.powerOfTwo) {
            options.push_back("--pot");
        }
        const test::ToolRun run = exportAtlas(options);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::size_t pages = c.perPage.size();
        EXPECT_FALSE(std::filesystem::exists(folder.root() / ("atlas-" + std::to_string(pages) + ".png")));
        EXPECT_FALSE(std::filesystem::exists(folder.root() / ("atlas-" + std::to_string(pages) + ".json")));
        const json first = description();
        // The first page links the others, and lists every page again with its frames for Phaser.
        std::vector<std::string> linked;
        for (std::size_t page = 1; page < pages; ++page) {
            linked.push_back("atlas-" + std::to_string(page) + ".json");
        }
        if (pages > 1) {
            EXPECT_EQ(first["meta"]["related_multi_packs"].get<std::vector<std::string>>(), linked);
        } else {
            EXPECT_FALSE(first["meta"].contains("related_multi_packs"));
        }
        ASSERT_EQ(first["textures"].size(), pages);
        std::set<std::string> everyFrame;
        for (std::size_t page = 0; page < pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const std::string stem = page == 0 ? "atlas" : "atlas-" + std::to_string(page);
            const json described = json::parse(folder.read(stem + ".json"));
            const test::RgbaImage picture = test::readPng(folder.root() / (stem + ".png"));
            EXPECT_EQ(described["meta"]["image"], stem + ".png");
            EXPECT_EQ(described["meta"]["size"]["w"], picture.width);
            EXPECT_EQ(described["meta"]["size"]["h"], picture.height);
            EXPECT_LE(picture.width, std::stoi(c.maxSize));
            EXPECT_LE(picture.height, std::stoi(c.maxSize));
            if (c.powerOfTwo) {
                const int side = c.perPage[page] == 4 ? 128 : 64;
                EXPECT_EQ(picture.width, side);
                EXPECT_EQ(picture.height, side);
            }
            const json& texture = first["textures"][page];
            EXPECT_EQ(texture["image"], stem + ".png");
            EXPECT_EQ(texture["size"], described["meta"]["size"]);
            ASSERT_EQ(texture["frames"].size(), described["frames"].size());
            // The regions stored in the page: the frames that show the same pixels count once.
            std::set<std::pair<int, int>> regions;
            std::size_t listed = 0;
            for (const auto& [name, frame] : described["frames"].items()) {
                SCOPED_TRACE(name);
                EXPECT_TRUE(everyFrame.insert(name).second) << "on two pages";
                const json& same = texture["frames"][listed++];
                EXPECT_EQ(same["filename"], name);
                EXPECT_EQ(same["frame"], frame["frame"]);
                EXPECT_EQ(same["duration"], frame["duration"]);
                regions.insert({frame["frame"]["x"].get<int>(), frame["frame"]["y"].get<int>()});
                ASSERT_EQ(name.rfind("sprite ", 0), 0u);
                test::expectFrameOfFigure(picture, rectOf(frame["frame"]), rectOf(frame["spriteSourceSize"]),
                                          64, 64, figures[std::stoi(name.substr(7))], 0, 0, 2);
            }
            EXPECT_EQ(regions.size(), c.perPage[page]);
        }
        // Every frame on one page or another.
        EXPECT_EQ(everyFrame.size(), 5u);
    }
}

TEST_F(Export, NoTrimKeepsTheWholeFrame) {
    const test::ToolRun run = exportAtlas({"--no-trim", "--sprites", "2,3", "--scale", "1"});
    ASSERT_EQ(run.status, 0) << run.output;
    const json frames = description()["frames"];
    EXPECT_EQ(frames.size(), 2u);
    // Sprite 2 from the top of its hat, 82 pixels above the root, to the bottom of its legs.
    const struct {
        const char* name;
        int width;
        int height;
    } cases[] = {{"sprite 2", 36, 73}, {"sprite 3", 32, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frames[c.name]["spriteSourceSize"],
                  (json{{"x", 0}, {"y", 0}, {"w", c.width}, {"h", c.height}}));
        EXPECT_EQ(frames[c.name]["sourceSize"], (json{{"w", c.width}, {"h", c.height}}));
        EXPECT_EQ(frames[c.name]["trimmed"], false);
    }
    expectFramesOfFigures(
        {{"sprite 2", {2, {0, -82, 72, 146}, std::nullopt}}, {"sprite 3", {3, {0, 0, 64, 64}, std::nullopt}}},
        1);
}

TEST_F(Export, AnimationsAreConsecutiveFramesWithTheirDurations) {
    // Sprite 2 is in both animations; the second "walk" is the one the program finds.
    folder.write("animations.txt", "3,\nwalk\n1,3,5,\nwalk\n3,1,1,2,1,3,1,\nslow\n2,2,21,1,3,\n");
    ASSERT_EQ(exportAtlas({}).status, 0);
    const json atlasJson = description();
    const json& frames = atlasJson["frames"];
    std::vector<std::string> order;
    for (const auto& [name, frame] : frames.items()) {
        order.push_back(name);
    }
    const struct {
        std::string name;
        std::vector<std::int32_t> sprites;
        std::vector<int> milliseconds;
    } expected[] = {
        {"swap", {}, {350, 350}},
        {"walk", {1, 2, 3}, {17, 16, 17}},
        {"slow", {2, 1}, {350, 50}},
    };
    const json& tags = atlasJson["meta"]["frameTags"];
    ASSERT_EQ(tags.size(), std::size(expected));
    for (std::size_t t = 0; t < tags.size(); ++t) {
        const auto& e = expected[t];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(tags[t]["name"], e.name);
        EXPECT_EQ(tags[t]["direction"], "forward");
        const auto from = tags[t]["from"].get<std::size_t>();
        const auto to = tags[t]["to"].get<std::size_t>();
        ASSERT_LT(to, order.size());
        ASSERT_EQ(to - from + 1, e.milliseconds.size());
        const std::vector<std::string> names(order.begin() + static_cast<long>(from),
                                             order.begin() + static_cast<long>(to) + 1);
        EXPECT_EQ(atlasJson["animations"][e.name].get<std::vector<std::string>>(), names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(frames[names[i]]["duration"], e.milliseconds[i]) << names[i];
            if (!e.sprites.empty()) {
                // The animation's frame shows its sprite's region of the atlas.
                const std::string sprite = "sprite " + std::to_string(e.sprites[i]);
                EXPECT_EQ(frames[names[i]]["frame"], frames[sprite]["frame"]) << names[i];
            }
        }
    }
    // The swap's two pictures are sprite 1 with each of its legs: one of them is sprite 1's.
    const test::RgbaImage atlas = test::readPng(folder.root() / "atlas.png");
    const auto same = [&](const char* a, const char* b) {
        return test::sameRegion(atlas, rectOf(frames[a]["frame"]), rectOf(frames[b]["frame"]));
    };
    EXPECT_FALSE(same("swap #0", "swap #1"));
    EXPECT_TRUE(same("swap #0", "sprite 1") || same("swap #1", "sprite 1"));
}

// The direction of an animation of 64 frames, read from the file's second form, changes what
// the layouts say and never the picture: a frame shown again stores no pixels of its own.
TEST_F(Export, AnAnimationsDirectionChangesItsListAndTagButNotThePicture) {
    const auto walkOf = [](const char* direction) {
        std::string text = "animations 2,\n1,\nwalk " + std::string(direction) + "\n64,";
        for (int i = 0; i < 64; ++i) {
            text += std::to_string(1 + i % 3) + "," + std::to_string(3 * (1 + i % 4)) + ",";
        }
        return text + "\n";
    };
    const struct {
        const char* direction;
        const char* tag;
        std::size_t listed;
    } directions[] = {{"forward", "forward", 64}, {"reverse", "reverse", 64}, {"ping-pong", "pingpong", 126}};
    for (const char* format : {"json-hash", "aseprite"}) {
        SCOPED_TRACE(format);
        std::string forwardPicture;
        std::size_t forwardFrames = 0;
        for (const auto& d : directions) {
            SCOPED_TRACE(d.direction);
            folder.write("animations.txt", walkOf(d.direction));
            const test::ToolRun run = exportAtlas({"--format", format});
            ASSERT_EQ(run.status, 0) << run.output;
            const json atlasJson = description();
            const std::string picture = folder.read("atlas.png");
            if (forwardPicture.empty()) {
                forwardPicture = picture;
                forwardFrames = atlasJson["frames"].size();
            }
            EXPECT_TRUE(picture == forwardPicture) << "the picture differs from the forward walk's";
            const json& tags = atlasJson["meta"]["frameTags"];
            ASSERT_FALSE(tags.empty());
            EXPECT_EQ(tags.back()["name"], "walk");
            EXPECT_EQ(tags.back()["direction"], d.tag);
            EXPECT_EQ(tags.back()["to"].get<std::size_t>() - tags.back()["from"].get<std::size_t>(), 63u);
            if (std::string(format) == "aseprite") {
                // Every frame once, whatever the direction: its loaders play the tag's.
                EXPECT_EQ(atlasJson["frames"].size(), forwardFrames);
                continue;
            }
            const json& listed = atlasJson["animations"]["walk"];
            ASSERT_EQ(listed.size(), d.listed);
            EXPECT_EQ(atlasJson["frames"].size(), forwardFrames + d.listed - 64);
            // Each entry the turn shows is frame i of the walk, sprite 1 + i % 3, at that sprite's
            // region, for its time.
            const std::size_t first = std::string(d.direction) == "reverse" ? 63 : 0;
            for (std::size_t k = 0; k < listed.size(); ++k) {
                const std::size_t i = std::string(d.direction) == "reverse" ? first - k
                                      : k < 64                              ? k
                                                                            : 126 - k;
                const json& entry = atlasJson["frames"][listed[k].get<std::string>()];
                const json& sprite = atlasJson["frames"]["sprite " + std::to_string(1 + i % 3)];
                EXPECT_EQ(entry["frame"], sprite["frame"]) << listed[k];
                EXPECT_EQ(entry["duration"], 50 * (1 + i % 4)) << listed[k];
            }
        }
    }
}

TEST_F(Export, RefusesWhatItCannotWriteWholeAndWritesNothing) {
    // A cat each, trimmed to 54x60.
    std::string many = "60,\n";
    for (int id = 1; id <= 60; ++id) {
        many += std::to_string(id) + ",0,32,32,1,7,0,0,\n";
    }
    // Two cats 800 and 600 pixels apart: 864x664 untrimmed.
    const char* const apart = "1,\n1,0,32,32,2,7,0,0,7,800,600,\n";
    const struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* sprites;
        int status;
        const char* message;
        const char* animations = nullptr; // null: the folder has no animations.txt
    } cases[] = {
        {"a sprite list with errors", {}, "2,\n1,0,32,32,1,1,0,0,\n", 1, "the data has"},
        // The JSON names every animation and the picture, and holds only UTF-8.
        {"an animation named with a byte that is never UTF-8",
         {},
         nullptr,
         1,
         "animations.txt:4:1: error: the animation name 'wal\\xffk' is not UTF-8",
         "2,\nidle\n1,1,10,\nwal\xFFk\n1,1,10,\n"},
        {"a picture's name in Latin-1",
         {"--out", "caf\xE9.png"},
         nullptr,
         2,
         "the picture's file name 'caf\\xe9.png' is not UTF-8"},
        {"a frame larger than a page",
         {"--no-trim", "--max-size", "512"},
         apart,
         1,
         "frame \"sprite 1\" is 864x664, more than a page of --max-size 512 holds: raise --max-size, or trim "
         "each frame (leave out --no-trim)\n"},
        {"a figure whose parts lie farther apart than an atlas is wide",
         {"--no-swap"},
         "2,\n1,0,32,32,1,7,0,0,\n2,0,32,32,2,7,0,0,7,4033,-9,\n",
         1,
         "sprite 2 spans 4097x73 pixels at scale 2, more than the 4096 of an atlas's side"},
        // Trimmed to 54x60, with 8 pixels of padding on both sides and 2 edge pixels on each.
        {"a trimmed frame larger than a page with its padding and edges, with no word of trimming",
         {"--padding", "8", "--extrude", "2", "--max-size", "64"},
         many.c_str(),
         1,
         "frame \"sprite 1\" is 54x60 with its padding and edges, more than a page of --max-size 64 holds: "
         "raise --max-size\n"},
        {"beyond the powers of two of a page",
         {"--pot", "--max-size", "100", "--padding", "4"},
         many.c_str(),
         1,
         "frame \"sprite 1\" is 54x60 with its padding and edges, more than a page of --max-size 100 in "
         "powers of "
         "two holds"},
        // 54x60 frames, four to a page of 128: 62 pictures (the swap's two among them) take 16.
        {"pages that the format cannot describe",
         {"--max-size", "128", "--format", "aseprite"},
         many.c_str(),
         1,
         "the atlas takes 16 pages of --max-size 128, and the format aseprite describes one picture: raise "
         "--max-size, choose fewer sprites (--sprites) or a smaller scale, or use --format json-hash\n"},
        {"an id the list lacks", {"--sprites", "1,9"}, nullptr, 1, "holds no sprite with the id 9"},
        {"a folder that is not there",
         {"--out", "missing/atlas.png"},
         nullptr,
         2,
         "cannot write missing/atlas.png"},
        {"a scale of 3", {"--scale", "3"}, nullptr, 2, "neither 1 nor 2"},
        {"a padding below 0",
         {"--padding", "-1"},
         nullptr,
         2,
         "the padding '-1' is not a number from 0 to 256"},
        {"edges past 64",
         {"--extrude", "65"},
         nullptr,
         2,
         "the extruded edge '65' is not a number from 0 to 64"},
        {"a page too small",
         {"--max-size", "63"},
         nullptr,
         2,
         "the page size '63' is not a number from 64 to 16384"},
        {"a page too large", {"--max-size", "16385"}, nullptr, 2, "is not a number from 64 to 16384"},
        {"a resolution of 0",
         {"--resolution", "0"},
         nullptr,
         2,
         "the resolution '0' is not a number above 0"},
        {"a resolution past 16", {"--resolution", "16.5"}, nullptr, 2, "not a number above 0 and up to 16"},
        {"a resolution JSON cannot write",
         {"--resolution", "1e1"},
         nullptr,
         2,
         "the resolution '1e1' is not"},
        {"ids that are no numbers", {"--sprites", "1,,2"}, nullptr, 2, "separated by commas"},
        {"not a PNG", {"--out", "atlas.gif"}, nullptr, 2, "end the name"},
        {"no name before .png",
         {"--out", "out/.png"},
         nullptr,
         2,
         "'out/.png' gives the atlas no name before .png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sprites != nullptr) {
            folder.write("sprits.txt", c.sprites);
        } else {
            std::filesystem::copy_file(sampleData / "sprits.txt", folder.root() / "sprits.txt",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::remove(folder.root() / "animations.txt");
        if (c.animations != nullptr) {
            folder.write("animations.txt", c.animations);
        }
        std::vector<std::string> arguments{"export", folder.root().string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        if (std::find(c.options.begin(), c.options.end(), "--out") == c.options.end()) {
            arguments.insert(arguments.end(), {"--out", "atlas.png"});
        }
        const test::ToolRun run = runTool(arguments, folder.root());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "atlas.png"));
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "atlas.json"));
        // Nor a picture or a description of another name, nor a temporary left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.root()),
                                std::filesystem::directory_iterator()),
                  c.animations != nullptr ? 4 : 3)
            << "only the data's own files";
    }
}

TEST_F(Export, NamesInUtf8BeyondAsciiAreCarriedAsWritten) {
    folder.write("animations.txt", "1,\nh\xC3\xBCpfen\n1,1,10,\n");
    const test::ToolRun run = runTool({"export", folder.root().string(), "--out",
                                       "k\xC3\xA4"
                                       "fer.png"},
                                      folder.root());
    ASSERT_EQ(run.status, 0) << run.output;
    const json atlas = json::parse(folder.read("k\xC3\xA4"
                                               "fer.json"));
    EXPECT_EQ(atlas.at("meta").at("image"), "k\xC3\xA4"
                                            "fer.png");
    EXPECT_TRUE(atlas.at("animations").contains("h\xC3\xBCpfen")) << atlas.at("animations").dump();
}

TEST_F(Export, APictureIsNotPutInPlaceWithoutItsDescription) {
    folder.write("atlas.png", "the old atlas");
    std::filesystem::create_directory(folder.root() / "atlas.json");
    const test::ToolRun run = exportAtlas({});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
    EXPECT_EQ(folder.read("atlas.png"), "the old atlas");
}

TEST_F(Export, ALongExportIsQuietWithoutATerminal) {
    // Enough sprites to take a few seconds, past the second after which a terminal would be shown
    // the progress: each frame is drawn twice. The sanitized build draws ten times as slowly, and
    // the tool's run is bounded at 30 s.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int sprites = 300;
#else
    constexpr int sprites = 3000;
#endif
    std::string many = std::to_string(sprites) + ",\n";
    for (int id = 1; id <= sprites; ++id) {
        many += std::to_string(id) + ",0,32,32,3,1,0,0,3," + std::to_string(id % 7) + ",-36,6,0,-6,\n";
    }
    folder.write("sprits.txt", many);
    const test::ToolRun quiet = exportAtlas({"--scale", "1"});
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
}

TEST_F(Export, ThePictureIsTheSameWrittenInBandsOfAnyHeight) {
    // Frames of many heights, so that bands begin and end inside them: each writes what reaches
    // below its band into the next.
    std::string many = "40,\n";
    for (int id = 1; id <= 40; ++id) {
        many += std::to_string(id) + ",0,32,32,3,1,0,0,3," + std::to_string(id % 9 - 4) + "," +
                std::to_string(-30 - id % 13) + ",6," + std::to_string(id % 5) + "," +
                std::to_string(id % 17) + ",\n";
    }
    folder.write("sprits.txt", many);
    const test::PauseCounter noPauses;
    LoadedFolder loaded(DataFiles::inFolder(folder.root().string()));
    ASSERT_TRUE(loaded.isLoaded());
    AnimationList none;
    // Extruded edges reach above and below their frames, into the bands before and after.
    for (const int extrude : {0, 3}) {
        SCOPED_TRACE("extruded " + std::to_string(extrude));
        AtlasExport::Options options;
        options.padding = 1;
        options.extrude = extrude;
        const AtlasExport::Atlas atlas = AtlasExport::make(loaded, none, options, {});
        ASSERT_EQ(atlas.error, "");
        const int height = atlas.model.pages.front().height;
        ASSERT_GT(height, 100);
        const auto written = [&](int bandRows) {
            const std::string name = "band" + std::to_string(bandRows) + ".png";
            StagedFile file((folder.root() / name).string());
            EXPECT_TRUE(AtlasExport::writePng(atlas, 0, loaded, file, {}, bandRows));
            EXPECT_TRUE(file.commit()) << file.error();
            return test::readPng(folder.root() / name);
        };
        // One band of the whole atlas holds every frame at once.
        const test::RgbaImage whole = written(height);
        ASSERT_EQ(whole.height, height);
        EXPECT_NE(std::count(whole.rgba.begin(), whole.rgba.end(), 0xFF), 0);
        for (const int bandRows : {1, 7, 50, height - 1}) {
            SCOPED_TRACE("bands of " + std::to_string(bandRows) + " rows");
            const test::RgbaImage banded = written(bandRows);
            EXPECT_EQ(banded.width, whole.width);
            EXPECT_EQ(banded.height, whole.height);
            EXPECT_TRUE(banded.rgba == whole.rgba);
        }
    }
}

TEST(TerminalProgress, ShowsTheCountInPlaceOnlyOnATerminalAndOnlyAfterASecond) {
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "a terminal" : "no terminal");
        std::ostringstream shown;
        {
            TerminalProgress progress(shown, terminal, "frames drawn");
            progress.update(1, 10);
            EXPECT_EQ(shown.str(), "");
            std::this_thread::sleep_for(std::chrono::milliseconds(1050));
            progress.update(5, 10);
            progress.update(10, 10);
        }
        EXPECT_EQ(shown.str(), terminal ? "\rframes drawn: 5 of 10\rframes drawn: 10 of 10\n" : "");
    }
}

} // namespace
} // namespace partsprite
