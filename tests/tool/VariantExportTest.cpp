// export --variants through the built tool and through the export's model: every sprite and
// animation again in each variant, named after the plain ones and saying their variant in every
// format, their pixels those of render --figure --variant, a frame that the variant leaves as it
// is sharing the plain frame's pixels, the pivot mirrored with a mirrored figure, and each
// recoloured picture made once however many frames show it.
#include "data/StagedFile.h"
#include "folder/DataFiles.h"
#include "folder/LoadedFolder.h"
#include "scene/AnimationList.h"
#include "scene/VariantList.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"
#include "tool/AtlasCheck.h"
#include "tool/AtlasExport.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace partsprite {
namespace {

using json = nlohmann::ordered_json;
using test::FixtureFolder;
using test::PixelRect;
using test::runTool;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// at() throws when a key is missing, so a description without x, y, w or h stops the test instead
// of yielding zeros.
PixelRect rectOf(const json& r) {
    return PixelRect{r.at("x").get<int>(), r.at("y").get<int>(), r.at("w").get<int>(), r.at("h").get<int>()};
}

// The plain frames of the sample with the walk below: its three sprites, the program's swap of
// sprite 1 and the walk, each under the animation's name.
const std::vector<std::pair<std::string, std::string>> plainFrames = {
    {"sprite 1", ""},    {"sprite 2", ""},    {"sprite 3", ""},    {"swap #0", "swap"},
    {"swap #1", "swap"}, {"walk #0", "walk"}, {"walk #1", "walk"},
};

// A frame's name in a variant: "sprite 1/green", "walk/green #0".
std::string inVariant(const std::pair<std::string, std::string>& frame, const std::string& variant) {
    // For {"walk #1", "walk"} and "green" the name's tail after "walk" is " #1", giving
    // "walk/green #1"; for {"sprite 2", ""} it gives "sprite 2/green".
    const auto& [name, animation] = frame;
    return animation.empty() ? name + "/" + variant
                             : animation + "/" + variant + name.substr(animation.size());
}

// Each test gets its own folder holding the sample's three files, five variants and one animation;
// a test that needs another animations.txt overwrites it after SetUp.
class VariantExport : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / file, folder.root() / file);
        }
        // green recolours three shirt colours, left sets the mirror flag, stride puts part 5 in
        // place of part 1, ghost maps a colour that no picture holds, and hat recolours only part
        // 6.
        folder.write("variants.txt",
                     "5,\n"
                     "green\n0,0,\n3,\n#ec5846 #46b45a\n#b8363a #2e8a44\n#ff9270 #8ee08a\n0,\n"
                     "left\n1,0,\n0,\n0,\n"
                     "stride\n0,1,1,5,\n0,\n0,\n"
                     "ghost\n0,0,\n1,\n#010203 #ffffff\n0,\n"
                     "hat\n0,0,\n1,\n#465496 #ffffff\n1,6,\n");
        // One animation, walk, whose two frames appear in plainFrames as walk #0 and walk #1.
        folder.write("animations.txt", "1,\nwalk\n2,1,10,2,10,\n");
    }

    // The folder path goes to export as its argument and the folder is also the working directory;
    // later options are appended after the output name.
    test::ToolRun exportAtlas(std::vector<std::string> options) {
        std::vector<std::string> arguments{"export", folder.root().string(), "--out", "atlas.png"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runTool(arguments, folder.root());
    }

    // The first page's description; on several pages the others are read as atlas-1.json,
    // atlas-2.json and so on.
    json description(const std::string& name = "atlas.json") { return json::parse(folder.read(name)); }

    // The render fails the test through EXPECT, not ASSERT, so figure.png is still read and the
    // later comparison shows the damage.
    test::RgbaImage figure(const std::string& id, const std::string& variant) {
        const test::ToolRun run = runTool({"render", folder.root().string(), "--sprite", id, "--figure",
                                           "--variant", variant, "--out", "figure.png"},
                                          folder.root());
        EXPECT_EQ(run.status, 0) << run.output;
        return test::readPng(folder.root() / "figure.png");
    }

    FixtureFolder folder;
};

TEST_F(VariantExport, EveryFormatNamesEachVariantsFramesAndAnimationsAndSaysTheirVariant) {
    const struct {
        const char* format;
        std::vector<std::string> options;
    } formats[] = {
        {"json-hash", {}},
        {"json-hash on pages", {"--max-size", "160"}},
        {"aseprite", {"--format", "aseprite"}},
    };
    // "hat+left" joins two variants with '+' into one exported variant, and meta.variants lists it
    // under that joined name.
    const std::vector<std::string> variants = {"green", "hat+left"};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.format);
        std::vector<std::string> options = format.options;
        // The variants come after the format's own options, so a single option list serves every
        // format.
        options.insert(options.end(), {"--variants", "green,hat+left"});
        const test::ToolRun run = exportAtlas(options);
        ASSERT_EQ(run.status, 0) << run.output;
        const json first = description();
        EXPECT_EQ(first["meta"]["variants"].get<std::vector<std::string>>(), variants);
        // Each frame's variant by its name, from every description the format writes.
        std::map<std::string, std::string> frames;
        // Each animation maps to the variants of its frames in play order.
        std::map<std::string, std::vector<std::string>> animations;
        const auto variantOf = [](const json& entry) {
            return entry.contains("variant") ? entry["variant"].get<std::string>() : std::string("(none)");
        };
        // Aseprite writes frames as a list with tags over index ranges. A tag of one frame whose
        // name starts "sprite " counts as a sprite, and any other tag counts as an animation.
        if (std::string(format.format) == "aseprite") {
            const json& list = first["frames"];
            for (const json& tag : first["meta"]["frameTags"]) {
                std::vector<std::string> shown;
                // Both tag bounds are inclusive, so a tag with from equal to to covers one frame.
                for (std::size_t i = tag["from"]; i <= tag["to"].get<std::size_t>(); ++i) {
                    shown.push_back(variantOf(list[i]));
                }
                if (tag["from"] == tag["to"] && tag["name"].get<std::string>().rfind("sprite ", 0) == 0) {
                    frames[tag["name"]] = shown.front();
                } else {
                    animations[tag["name"]] = shown;
                }
            }
        } else {
            // One page plus one for each related_multi_packs entry; --max-size 160 must spill the
            // atlas onto several pages, and the default must not.
            std::size_t pages = 1 + (first["meta"].contains("related_multi_packs")
                                         ? first["meta"]["related_multi_packs"].size()
                                         : 0);
            if (format.options.empty()) {
                EXPECT_EQ(pages, 1u);
            } else {
                EXPECT_GT(pages, 1u);
            }
            for (std::size_t page = 0; page < pages; ++page) {
                // Page 0 reuses the description already parsed; page n is read from atlas-n.json.
                const json described =
                    page == 0 ? first : description("atlas-" + std::to_string(page) + ".json");
                for (const auto& [name, entry] : described["frames"].items()) {
                    frames[name] = variantOf(entry);
                }
            }
            // Phaser's list of each page's frames carries the same.
            for (const json& texture : first["textures"]) {
                for (const json& entry : texture["frames"]) {
                    EXPECT_EQ(variantOf(entry), frames[entry["filename"]]) << entry["filename"];
                }
            }
            for (const auto& [name, names] : first["animations"].items()) {
                for (const json& frame : names) {
                    // at() throws when an animation names a frame that no page holds.
                    animations[name].push_back(frames.at(frame));
                }
            }
        }
        // Built from plainFrames for plain, green and hat+left: three sprite names and two
        // animations of two frames each, per variant.
        std::map<std::string, std::string> expectedFrames;
        std::map<std::string, std::vector<std::string>> expectedAnimations;
        for (const std::string& variant : {std::string(), variants[0], variants[1]}) {
            const std::string said = variant.empty() ? "(none)" : variant;
            for (const auto& frame : plainFrames) {
                if (frame.second.empty()) {
                    expectedFrames[variant.empty() ? frame.first : inVariant(frame, variant)] = said;
                } else {
                    expectedAnimations[variant.empty() ? frame.second : frame.second + "/" + variant]
                        .push_back(said);
                }
            }
        }
        // Only the hash formats name animation frames in frames, such as "walk/green #0" with
        // variant green; the aseprite map holds only the single-frame sprite tags.
        if (std::string(format.format) != "aseprite") {
            // The hash names the animations' frames too.
            for (const std::string& variant : {std::string(), variants[0], variants[1]}) {
                for (const auto& frame : plainFrames) {
                    if (!frame.second.empty()) {
                        expectedFrames[variant.empty() ? frame.first : inVariant(frame, variant)] =
                            variant.empty() ? "(none)" : variant;
                    }
                }
            }
        }
        EXPECT_EQ(frames, expectedFrames);
        EXPECT_EQ(animations, expectedAnimations);
    }
}

TEST_F(VariantExport, EachVariantsFrameIsItsRenderAndAFrameItLeavesAsItIsSharesThePlainPixels) {
    // Exports every variant the file holds, "all" standing for the five in file order.
    const test::ToolRun run = exportAtlas({"--variants", "all"});
    ASSERT_EQ(run.status, 0) << run.output;
    const json atlasJson = description();
    const test::RgbaImage atlas = test::readPng(folder.root() / "atlas.png");
    const json& frames = atlasJson["frames"];
    EXPECT_EQ(atlasJson["meta"]["variants"].get<std::vector<std::string>>(),
              (std::vector<std::string>{"green", "left", "stride", "ghost", "hat"}));
    // Five variants times three sprites: each frame is compared with a separate render of that
    // sprite's figure in that variant.
    for (const std::string variant : {"green", "left", "stride", "ghost", "hat"}) {
        for (const std::string id : {"1", "2", "3"}) {
            const std::string name = "sprite " + id + "/" + variant;
            SCOPED_TRACE(name);
            ASSERT_TRUE(frames.contains(name));
            const json& frame = frames[name];
            test::expectFrameOfFigure(atlas, rectOf(frame["frame"]), rectOf(frame["spriteSourceSize"]),
                                      frame["sourceSize"]["w"], frame["sourceSize"]["h"], figure(id, variant),
                                      0, 0, 2);
        }
    }
    // Where the plain frame's pixels are, by the frames that show them.
    const auto at = [&](const std::string& name) {
        return std::tuple{frames.at(name)["frame"]["x"].get<int>(), frames.at(name)["frame"]["y"].get<int>()};
    };
    const struct {
        const char* frame;
        bool shared;
    } cases[] = {
        // A colour that no picture holds changes nothing: found by the pixels.
        {"sprite 1/ghost", true},
        {"walk/ghost #1", true},
        {"swap/ghost #0", true},
        // The cat holds no part 1, and sprite 1 no hat: found by the figure alone.
        {"sprite 3/stride", true},
        {"sprite 1/hat", true},
        {"sprite 2/hat", false},
        {"sprite 1/stride", false},
        {"sprite 3/green", true},
        {"sprite 1/green", false},
        {"sprite 3/left", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        std::string plain = c.frame;
        const std::size_t slash = plain.find('/');
        const std::size_t number = plain.find(' ', slash);
        // "walk/ghost #1" has its slash at 4 and the space after it at 10, giving "walk" + " #1";
        // "sprite 1/hat" has no space after its slash at 8, giving "sprite 1".
        plain = plain.substr(0, slash) + (number == std::string::npos ? "" : plain.substr(number));
        EXPECT_EQ(at(c.frame) == at(plain), c.shared) << plain;
    }
    // Stored once: the ghost adds no pixels to the atlas.
    std::set<std::tuple<int, int>> plainRegions;
    std::set<std::tuple<int, int>> withGhost;
    for (const auto& [name, frame] : frames.items()) {
        if (name.find('/') == std::string::npos) {
            plainRegions.insert(at(name));
        }
        if (name.find('/') == std::string::npos || name.find("/ghost") != std::string::npos) {
            withGhost.insert(at(name));
        }
    }
    EXPECT_EQ(withGhost, plainRegions);

    // Untrimmed, the frames are not drawn to be trimmed, and what the figure alone shows is shared.
    ASSERT_EQ(exportAtlas({"--variants", "stride,hat", "--no-trim"}).status, 0);
    const json untrimmed = description()["frames"];
    // Compares the whole frame rectangle, not just its corner.
    const auto place = [&](const std::string& name) { return untrimmed.at(name)["frame"]; };
    EXPECT_EQ(place("sprite 3/stride"), place("sprite 3"));
    EXPECT_EQ(place("sprite 1/hat"), place("sprite 1"));
    EXPECT_EQ(place("walk/hat #0"), place("walk #0"));
    // Sprite 2 shows the hat's part, so its recolour needs pixels of its own.
    EXPECT_NE(place("sprite 2/hat"), place("sprite 2"));
}

TEST_F(VariantExport, AVariantsAnimationPlaysInThePlainOnesDirection) {
    // A file with a header line, whose walk plays ping-pong over three frames.
    folder.write("animations.txt", "animations 2,\n1,\nwalk ping-pong\n3,1,10,2,10,3,10,\n");
    for (const char* format : {"json-hash", "aseprite"}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(exportAtlas({"--variants", "green", "--format", format}).status, 0);
        const json atlas = description();
        if (std::string(format) == "aseprite") {
            json plain;
            json green;
            for (const json& tag : atlas["meta"]["frameTags"]) {
                if (tag["name"] == "walk") {
                    plain = tag;
                } else if (tag["name"] == "walk/green") {
                    green = tag;
                }
            }
            ASSERT_FALSE(green.is_null());
            ASSERT_FALSE(plain.is_null());
            EXPECT_EQ(green["direction"], plain["direction"]);
            // Inclusive bounds: a difference of 2 means the green tag spans three frames, as the
            // plain one does.
            EXPECT_EQ(green["to"].get<int>() - green["from"].get<int>(), 2);
            continue;
        }
        // The turn there and back, the middle frame shown twice, with the variant's names.
        std::vector<std::string> expected;
        // Each plain name gets "/green" inserted before its first space: "walk #1" becomes
        // "walk/green #1".
        for (const json& name : atlas["animations"]["walk"]) {
            std::string text = name;
            expected.push_back(text.insert(text.find(' '), "/green"));
        }
        // Three frames played ping-pong give 0, 1, 2, 1: four names.
        EXPECT_EQ(expected.size(), 4u);
        EXPECT_EQ(atlas["animations"]["walk/green"].get<std::vector<std::string>>(), expected);
        for (const std::string& name : expected) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(atlas["frames"].contains(name));
            EXPECT_EQ(atlas["frames"][name]["variant"], "green");
        }
    }
}

TEST_F(VariantExport, AMirroredFiguresPivotIsMirroredWithIt) {
    const struct {
        std::vector<std::string> options;
    } cases[] = {{{}}, {{"--pivot", "10,-20"}}, {{"--pivot", "root"}}, {{"--pivot", "center", "--no-trim"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--variants", "left,green"});
        const test::ToolRun run = exportAtlas(options);
        ASSERT_EQ(run.status, 0) << run.output;
        const json frames = description()["frames"];
        for (const auto& frame : plainFrames) {
            SCOPED_TRACE(frame.first);
            const json& plain = frames.at(frame.first);
            const json& left = frames.at(inVariant(frame, "left"));
            const json& green = frames.at(inVariant(frame, "green"));
            EXPECT_EQ(left["sourceSize"], plain["sourceSize"]);
            // As a fraction of the untrimmed frame, which flips with the figure.
            EXPECT_DOUBLE_EQ(left["pivot"]["x"].get<double>(), 1.0 - plain["pivot"]["x"].get<double>());
            EXPECT_DOUBLE_EQ(left["pivot"]["y"].get<double>(), plain["pivot"]["y"].get<double>());
            // green is not mirrored, so its pivot must equal the plain one exactly.
            EXPECT_EQ(green["pivot"], plain["pivot"]);
            EXPECT_EQ(left["anchor"], left["pivot"]);
        }
    }
}

// Unknown names and an empty variant list give status 1, a malformed --variants value gives 2, and
// none of them may write an atlas.
TEST_F(VariantExport, RefusesVariantsItCannotHaveAndWritesNothing) {
    const struct {
        std::vector<std::string> options;
        int status;
        std::string message;
    } cases[] = {
        {{"--variants", "blue"},
         1,
         "variants.txt: no variant is named 'blue': the variants are green, left, stride, ghost and hat"},
        {{"--variants", "green,hat+blue"}, 1, "no variant is named 'blue'"},
        {{"--variants", "green,,left"}, 2, "are not all or names separated by commas"},
        {{"--variants", "all,green"}, 2, "give it alone"},
        {{"--variants", "all", "--variant-list", "none.txt"}, 1, "none.txt holds no variants"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const test::ToolRun run = exportAtlas(c.options);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The cases share one folder, so a file written by any case would also fail every case
        // after it.
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "atlas.png"));
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "atlas.json"));
    }
    // An animation of the file named as another's in a variant would be two of one name.
    folder.write("animations.txt", "2,\nwalk\n1,1,10,\nwalk/green\n1,2,10,\n");
    const test::ToolRun run = exportAtlas({"--variants", "green"});
    // Only a nonzero status and the missing image are required here, not a particular message.
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "atlas.png"));
}

// Through the export's model: the recolour of a part's picture is made once per variant, for all
// the frames and both drawings of every region.
TEST_F(VariantExport, EachRecolouredPictureIsMadeOncePerVariant) {
    const test::PauseCounter noPauses;
    // Loads the folder in-process, so the export's model can be inspected instead of only its
    // files.
    LoadedFolder loaded(DataFiles::inFolder(folder.root().string()));
    ASSERT_TRUE(loaded.isLoaded());
    AnimationList animations;
    animations.load(folder.path("animations.txt").c_str());
    VariantList list;
    list.load(folder.path("variants.txt").c_str());
    AtlasExport::Options options;
    options.image = "atlas.png";
    for (const char* name : {"green", "left"}) {
        // Both names are among the variants SetUp writes, so join finds each of them.
        options.variants.push_back(*list.join(name).variant);
    }
    // An empty error string means the model was built.
    const AtlasExport::Atlas atlas = AtlasExport::make(loaded, animations, options, {});
    ASSERT_EQ(atlas.error, "");
    StagedFile file(folder.path("atlas.png"));
    // The counts are read after page 0 is written, so they take in its drawing as well as the
    // layout.
    ASSERT_TRUE(AtlasExport::writePng(atlas, 0, loaded, file, {}));
    ASSERT_EQ(atlas.variants.size(), 2u);
    // The sample's seven parts are all in its sprites and the swap, shown in 21 pieces of frames
    // and drawn twice each: a picture each, in either variant.
    for (const auto& variant : atlas.variants) {
        SCOPED_TRACE(variant->variant().name());
        // Seven: one per sample part, however many frames and drawings show it.
        EXPECT_EQ(variant->pictures().picturesMade(), 7u);
    }
    // A region of each variant frame that does not share the plain one's pixels.
    std::set<int> variantsDrawn;
    for (const AtlasRegion& region : atlas.model.regions) {
        variantsDrawn.insert(region.variant);
    }
    // Regions carry -1 for plain frames and 0 or 1 as the index into options.variants; each
    // variant must own at least one region.
    EXPECT_EQ(variantsDrawn, (std::set<int>{-1, 0, 1}));
}

} // namespace
} // namespace partsprite
