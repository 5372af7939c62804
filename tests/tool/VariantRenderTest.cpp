// render --variant against pixels worked out from the plain renders: a recolour is the plain
// picture with the ramp's colours swapped, a mirror its figure flipped, a skin the figure of the
// sprite that names the other part; the program's frame is its background with the variant's
// figure over it at the root part's place. Every command that draws a sprite takes the variant.
#include "support/FixtureFolder.h"
#include "tool/AtlasCheck.h"
#include "tool/DecodedGif.h"
#include "tool/ShownFrames.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::runTool;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// The sample's shirt ramp, and the green one the variant draws it in.
const std::map<std::uint32_t, std::uint32_t> greenShirt = {
    {0xec5846, 0x46b45a}, {0xb8363a, 0x2e8a44}, {0xff9270, 0x8ee08a}};

// A picture as 0xRRGGBB per pixel, `transparent` where nothing is; a GIF as its frames.
constexpr std::int64_t transparent = -1;
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::int64_t> rgb;
    std::int64_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Pixels&) const = default;
};

Pixels ofPng(const std::filesystem::path& path) {
    const test::RgbaImage image = test::readPng(path);
    Pixels pixels{image.width, image.height, {}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            pixels.rgb.push_back(p[3] == 0 ? transparent : std::int64_t{p[0]} << 16 | p[1] << 8 | p[2]);
        }
    }
    return pixels;
}

std::vector<Pixels> ofGif(const std::filesystem::path& path) {
    const test::DecodedGif gif = test::decodedGif(path.string());
    std::vector<Pixels> frames;
    if (gif == nullptr) {
        return frames;
    }
    const test::ShownFrames shown(gif.get());
    for (int f = 0; f < shown.count(); ++f) {
        Pixels pixels{gif->SWidth, gif->SHeight, {}};
        for (int y = 0; y < gif->SHeight; ++y) {
            for (int x = 0; x < gif->SWidth; ++x) {
                const int c = shown.at(f, x, y);
                pixels.rgb.push_back(c == test::ShownFrames::nothing
                                         ? transparent
                                         : std::int64_t{getr24(c)} << 16 | getg24(c) << 8 | getb24(c));
            }
        }
        frames.push_back(std::move(pixels));
    }
    return frames;
}

Pixels recoloured(Pixels pixels, const std::map<std::uint32_t, std::uint32_t>& colours) {
    for (std::int64_t& pixel : pixels.rgb) {
        if (pixel != transparent) {
            if (const auto to = colours.find(static_cast<std::uint32_t>(pixel)); to != colours.end()) {
                pixel = to->second;
            }
        }
    }
    return pixels;
}

Pixels flipped(const Pixels& pixels) {
    Pixels flip = pixels;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            flip.rgb[static_cast<std::size_t>(y * pixels.width + x)] = pixels.at(pixels.width - 1 - x, y);
        }
    }
    return flip;
}

// The first pixel at which two pictures differ, for a readable failure.
std::string difference(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height) {
        return std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(a.at(x, y)) + " against " + std::to_string(b.at(x, y));
            }
        }
    }
    return "";
}

// The sample with the variants below, sprite 4 as sprite 1 in striding legs (part 5 for part 1)
// and sprite 9 of no parts, whose frame is the background alone.
class VariantRender : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"data.dat", "charparts.txt"}) {
            std::filesystem::copy_file(sampleData / file, folder.root() / file);
        }
        folder.write("sprits.txt", "5,\n"
                                   "1,0,32,32,4,1,0,0,2,8,-40,4,0,0,3,0,-36,\n"
                                   "2,0,32,32,5,1,0,0,2,8,-40,4,0,0,3,0,-36,6,0,-6,\n"
                                   "3,0,32,32,1,7,0,0,\n"
                                   "4,0,32,32,4,5,0,0,2,8,-40,4,0,0,3,0,-36,\n"
                                   "9,0,32,32,0,\n");
        folder.write("variants.txt",
                     "4,\n"
                     "green\n0,0,\n3,\n#ec5846 #46b45a\n#b8363a #2e8a44\n#ff9270 #8ee08a\n0,\n"
                     "left\n1,0,\n0,\n0,\n"
                     "stride\n0,1,1,5,\n0,\n0,\n"
                     "ghost\n0,0,\n1,\n#010203 #ffffff\n0,\n");
        folder.write("animations.txt", "1,\nwalk\n2,1,10,2,10,\n");
    }

    // Runs render with `arguments` into `out`; the test fails on a status other than 0.
    void render(std::vector<std::string> arguments, const std::string& out) {
        arguments.insert(arguments.begin(), {"render", folder.root().string()});
        arguments.insert(arguments.end(), {"--out", out});
        const test::ToolRun run = runTool(arguments, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "");
    }

    Pixels png(std::vector<std::string> arguments) {
        render(std::move(arguments), "out.png");
        return ofPng(folder.root() / "out.png");
    }

    FixtureFolder folder;
};

TEST_F(VariantRender, EveryDrawingOfASpriteIsDrawnInTheVariant) {
    // What each variant makes of sprite 1's figure, from the plain figures.
    const Pixels one = png({"--sprite", "1", "--figure"});
    const Pixels four = png({"--sprite", "4", "--figure"});
    const struct {
        const char* variant;
        Pixels figure;
        // Its bounds' left edge in figure space: mirrored, sprite 1's 72 pixels lie left of its root.
        int left;
    } variants[] = {
        {"green", recoloured(one, greenShirt), 0},
        {"left", flipped(one), -72},
        {"green+left", flipped(recoloured(one, greenShirt)), -72},
        {"left+left", one, 0},
        {"stride", four, 0},
        {"ghost", one, 0},
    };
    const Pixels background = png({"--sprite", "9"});
    for (const auto& v : variants) {
        SCOPED_TRACE(v.variant);
        const Pixels figure = png({"--sprite", "1", "--figure", "--variant", v.variant});
        EXPECT_EQ(difference(figure, v.figure), "");
        // The program's frame: the background with the figure over it, sprite 1's root at (100, 100)
        // and the top of its head 76 pixels above.
        Pixels frame = background;
        for (int y = 0; y < figure.height; ++y) {
            for (int x = 0; x < figure.width; ++x) {
                if (figure.at(x, y) != transparent) {
                    frame.rgb[static_cast<std::size_t>((100 - 76 + y) * frame.width + 100 + v.left + x)] =
                        figure.at(x, y);
                }
            }
        }
        EXPECT_EQ(difference(png({"--sprite", "1", "--variant", v.variant}), frame), "");
    }
}

// The contact sheets and the animation's GIF in a recolour are the plain ones recoloured, and a
// variant that changes no pixel draws them as they were.
TEST_F(VariantRender, ContactSheetsAndAnimationsAreRecolouredWhole) {
    const struct {
        const char* command;
        std::vector<std::string> arguments;
    } commands[] = {
        {"contact sheet", {"--all"}},
        {"contact sheet in figure space", {"--all", "--figure"}},
        {"one sprite cropped", {"--sprite", "2", "--crop"}},
        {"animation", {"--animation", "walk", "--crop"}},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        const bool gif = command.arguments.front() == "--animation";
        const auto drawn = [&](const char* variant) {
            std::vector<std::string> arguments = command.arguments;
            if (variant != nullptr) {
                arguments.insert(arguments.end(), {"--variant", variant});
            }
            render(arguments, gif ? "out.gif" : "out.png");
            return gif ? ofGif(folder.root() / "out.gif")
                       : std::vector<Pixels>{ofPng(folder.root() / "out.png")};
        };
        const std::vector<Pixels> plain = drawn(nullptr);
        const std::vector<Pixels> green = drawn("green");
        const std::vector<Pixels> ghost = drawn("ghost");
        ASSERT_EQ(plain.size(), gif ? 2u : 1u);
        ASSERT_EQ(green.size(), plain.size());
        for (std::size_t f = 0; f < plain.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            EXPECT_NE(green[f], plain[f]);
            EXPECT_EQ(difference(green[f], recoloured(plain[f], greenShirt)), "");
            EXPECT_EQ(difference(ghost.at(f), plain[f]), "");
        }
    }
}

TEST_F(VariantRender, RefusesWhatItCannotDrawNamingTheVariantsThereAre) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"--sprite", "1", "--variant", "blue"},
         1,
         "variants.txt: no variant is named 'blue': the variants are green, left, stride and ghost"},
        {{"--animation", "walk", "--variant", "green+blue"}, 1, "no variant is named 'blue'"},
        {{"--all", "--variant", "green+"}, 1, "'green+' names an empty variant"},
        // One variant a drawing: "all" is a name like any other.
        {{"--sprite", "1", "--variant", "all"}, 1, "no variant is named 'all'"},
        {{"--sprite", "1", "--animate", "--variant", "green"}, 2, "give no --diff or --animate with it"},
        {{"--sprite", "1", "--variant-list", "none.txt", "--variant", "green"},
         1,
         "no variant is named 'green': there are no variants"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments{"render", folder.root().string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const bool gif = std::find(arguments.begin(), arguments.end(), "--animate") != arguments.end() ||
                         std::find(arguments.begin(), arguments.end(), "--animation") != arguments.end();
        arguments.insert(arguments.end(), {"--out", gif ? "out.gif" : "out.png"});
        const test::ToolRun run = runTool(arguments, folder.root());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "out.png"));
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "out.gif"));
    }
}

} // namespace
} // namespace partsprite
