// render --animation: the frames of an animation of animations.txt, each drawn as the program draws
// its sprite, written as a GIF whose delays carry the rounding to hundredths from frame to frame.
#include "tool/AnimationRender.h"
#include "folder/DataFiles.h"
#include "folder/LoadedFolder.h"
#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"
#include "tool/AnimatedGif.h"
#include "tool/DecodedGif.h"
#include "tool/GifDelays.h"
#include "tool/ShownFrames.h"
#include "tool/SpriteRender.h"
#include "tool/ToolRun.h"

#include <allegro.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace partsprite {
namespace {

// The sample folder named by the build; the fixture copies its three files and writes its own
// animations.txt.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// A tick is 100/60 hundredths, and each expected delay is the difference of rounded running
// totals. For {1, 1, 1} the totals 1.67, 3.33 and 5 round to 2, 3 and 5, giving 2, 1, 2. Then
// {65535} becomes 109225, more than one GIF delay holds.
TEST(GifDelays, CarryTheRoundingSoThatTheLoopKeepsItsLength) {
    struct Case {
        std::vector<std::uint32_t> ticks;
        std::vector<std::uint32_t> hundredths;
    };
    const Case cases[] = {
        {{1, 1, 1}, {2, 1, 2}},
        {{2, 2, 2}, {3, 4, 3}},
        {{6, 6}, {10, 10}},
        {{21}, {35}},
        {{1}, {2}},
        {{65535}, {109225}},
        {{1, 1, 1, 1, 1, 1}, {2, 1, 2, 2, 1, 2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ticks));
        const std::vector<std::uint32_t> delays = GifDelays::hundredths(c.ticks);
        EXPECT_EQ(delays, c.hundredths);
        // The loop lasts its ticks to the nearest hundredth, whatever the frames.
        const std::uint64_t ticks = std::accumulate(c.ticks.begin(), c.ticks.end(), std::uint64_t{0});
        // Adding 30, half of 60, before dividing rounds the total to the nearest hundredth: 21
        // ticks give (2100 + 30) / 60 = 35.
        EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), std::uint64_t{0}), (ticks * 100 + 30) / 60);
    }
}

// Reads each image's graphics control block in turn; giflib's call takes a non-const file, hence
// the cast. A block it cannot read fails the test, but its zeroed delay is still pushed, so there
// is one entry per image.
std::vector<int> delaysOf(const GifFileType* gif) {
    std::vector<int> delays;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(const_cast<GifFileType*>(gif), i, &control), GIF_OK);
        delays.push_back(control.DelayTime);
    }
    return delays;
}

// The sample folder with an animations.txt of its own.
class AnimationRender : public ::testing::Test {
protected:
    // Every test starts from the sample's parts, sprite list and data, and only animations.txt
    // differs between runs.
    void SetUp() override {
        for (const char* name : {"charparts.txt", "sprits.txt", "data.dat"}) {
            std::filesystem::copy_file(sampleData / name, folder.root() / name);
        }
    }

    // Writes the animations, then runs render with the fixture folder as working directory, so
    // 'out.gif' lands where folder.path finds it. The caller's options follow the fixed arguments.
    test::ToolRun render(const std::string& animations, std::vector<std::string> options) {
        folder.write("animations.txt", animations);
        std::vector<std::string> arguments{"render", folder.root().string(), "--out", "out.gif"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return test::runTool(arguments, folder.root());
    }

    test::FixtureFolder folder;
};

TEST_F(AnimationRender, EveryFrameIsItsSpriteAsDrawnForItsDuration) {
    // The frames drawn here with the renderer's own calls, each sprite alone.
    const test::PauseCounter noPauses;
    // The expected frames come from the loaded sample itself. Each sprite is assembled from the
    // catalogue, drawn whole and measured, and the bounds are united into the area --crop should
    // cut to.
    LoadedFolder sample(DataFiles::inFolder(sampleData.string()));
    ASSERT_TRUE(sample.isLoaded());
    const SpriteRender spriteRender(sample.getData());
    // In the order the animation below shows them: sprite 2, then 1, then 3, one tick each.
    const std::int32_t ids[] = {2, 1, 3};
    std::vector<std::unique_ptr<BITMAP, BitmapDeleter>> expected;
    SpriteRender::Area area;
    for (const std::int32_t id : ids) {
        Sprite& sprite = sample.getSprites().findSprite(id);
        sprite.assembleQuietly(sample.getCatalogue());
        expected.emplace_back(spriteRender.frame(sprite));
        area = SpriteRender::unite(area, spriteRender.bounds(sprite));
    }
    // An empty area would leave the cropped pictures nothing to compare.
    ASSERT_FALSE(area.empty());

    // Two records are named walk, and the later one, a single frame of 6 ticks, is the one
    // rendered: one delay of 6 × 100 / 60 = 10 hundredths.
    const test::ToolRun run = render("2,\nwalk\n3,2,1,1,1,3,1,\nwalk\n1,1,6,\n", {"--animation", "walk"});
    EXPECT_EQ(run.status, 0) << run.output;
    {
        const test::DecodedGif gif = test::decodedGif(folder.path("out.gif"));
        ASSERT_NE(gif, nullptr);
        EXPECT_EQ(delaysOf(gif.get()), std::vector<int>{10}) << "the later of two names";
    }

    const test::ToolRun cropped = render("1,\nwalk\n3,2,1,1,1,3,1,\n", {"--animation", "walk", "--crop"});
    EXPECT_EQ(cropped.status, 0) << cropped.output;
    const test::DecodedGif gif = test::decodedGif(folder.path("out.gif"));
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(gif->ImageCount, 3);
    // Three one-tick frames carry their rounding as in the GifDelays test: 2, 1, 2 hundredths.
    EXPECT_EQ(delaysOf(gif.get()), (std::vector<int>{2, 1, 2}));
    const test::ShownFrames shown(gif.get());
    for (int i = 0; i < gif->ImageCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const std::unique_ptr<BITMAP, BitmapDeleter> picture(
            SpriteRender::crop(expected[static_cast<std::size_t>(i)].get(), area));
        EXPECT_EQ(shown.differingPixels(i, picture.get()), 0);
    }
}

TEST_F(AnimationRender, WholeFramesAndADelayBeyondAGifsLongest) {
    // The first frame lasts 65535 ticks, whose 109225 hundredths overflow the 16 bits of one GIF
    // image's delay, so its picture needs a second image.
    const test::ToolRun run = render("1,\nslow\n2,1,65535,2,3,\n", {"--animation", "slow"});
    EXPECT_EQ(run.status, 0) << run.output;
    const test::DecodedGif gif = test::decodedGif(folder.path("out.gif"));
    ASSERT_NE(gif, nullptr);
    // 65535 ticks are 109225 hundredths: the picture twice; then 3 ticks, 5 hundredths.
    EXPECT_EQ(delaysOf(gif.get()), (std::vector<int>{65535, 43690, 5}));
    // Without --crop each image covers the whole 640x480 screen.
    EXPECT_EQ(gif->SWidth, 640);
    EXPECT_EQ(gif->SHeight, 480);
    // The picture taken again for the rest of the long delay shows as it did, whole.
    const test::ShownFrames shown(gif.get());
    ASSERT_EQ(shown.count(), 3);
    long repeatDiffers = 0;
    long nothingShown = 0;
    // Every pixel is checked: the repeat must equal the first image, and the first image must
    // leave no pixel unshown.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            repeatDiffers += shown.at(1, x, y) != shown.at(0, x, y) ? 1 : 0;
            nothingShown += shown.at(0, x, y) == test::ShownFrames::nothing ? 1 : 0;
        }
    }
    EXPECT_EQ(repeatDiffers, 0);
    EXPECT_EQ(nothingShown, 0);
}

TEST_F(AnimationRender, TheSamplesWalkTakesLittleMoreThanWhatChanges) {
    // Ten frames of the sample's three figures over the whole background, each reduced to 256
    // colours. Written whole with a table each, as the tool wrote every frame until it wrote
    // frames as their changes, this GIF took 163025 bytes (measured with that tool on this input);
    // the changes alone are at least 40 % less.
    constexpr std::uintmax_t wholeFrames = 163025;
    // Ten frames of sprites 1, 2, 3, 2, 1, 2, 3, 2, 1, 3, each for 6 ticks, over the sample's
    // whole background.
    const test::ToolRun run =
        render("1,\nwalk\n10,1,6,2,6,3,6,2,6,1,6,2,6,3,6,2,6,1,6,3,6,\n", {"--animation", "walk"});
    EXPECT_EQ(run.status, 0) << run.output;
    // The sample's background holds more than 256 colours, so every whole frame is reduced, and
    // the run reports all ten.
    EXPECT_NE(run.output.find("10 of 10 frames hold more than 256 colours and were reduced to 256"),
              std::string::npos)
        << run.output;
    const std::uintmax_t size = std::filesystem::file_size(folder.root() / "out.gif");
    // 163025 × 6 / 10 is 97815 bytes, the most the file may take.
    EXPECT_LE(size, wholeFrames * 6 / 10);
    const test::DecodedGif gif = test::decodedGif(folder.path("out.gif"));
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->ImageCount, 10);
}

TEST_F(AnimationRender, RefusesWhatCannotBeDrawnAndWritesNothing) {
    struct Case {
        const char* name;
        const char* animations; // null: no animations.txt
        std::vector<std::string> options;
        int status;
        const char* message;
    };
    // Twelve animations named a1 to a12, two more than the message lists.
    std::string manyAnimations = "12,\n";
    for (int i = 1; i <= 12; ++i) {
        manyAnimations += "a" + std::to_string(i) + "\n1,1,1,\n";
    }
    const Case cases[] = {
        {"no animations file", nullptr, {"--animation", "walk"}, 2, "cannot read"},
        {"no animation of that name",
         "1,\nwalk\n1,1,1,\n",
         {"--animation", "run"},
         1,
         "holds no animation named 'run': it holds 'walk'\n"},
        {"those held named once each, in file order",
         "3,\nwalk\n1,1,1,\njump\n1,1,1,\nwalk\n1,1,1,\n",
         {"--animation", "run"},
         1,
         "holds no animation named 'run': it holds 'walk' and 'jump'\n"},
        {"a long list cut after ten",
         manyAnimations.c_str(),
         {"--animation", "run"},
         1,
         "holds no animation named 'run': it holds 12: 'a1', 'a2', 'a3', 'a4', 'a5', 'a6', 'a7', 'a8', "
         "'a9', 'a10' and 2 more\n"},
        {"none held", "0,\n", {"--animation", "run"}, 1, "holds no animation named 'run': it holds none\n"},
        {"a frame of a sprite the list lacks",
         "1,\nwalk\n2,1,1,9,1,\n",
         {"--animation", "walk"},
         1,
         "frame 2 of animation walk shows sprite 9, which the sprite list does not hold"},
        {"no frames", "1,\nwalk\n0,\n", {"--animation", "walk"}, 1, "animation walk has no frames"},
        {"not a GIF", "1,\nwalk\n1,1,1,\n", {"--animation", "walk", "--out", "out.png"}, 2, "end the name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without animations.txt or out.gif, so the case without the file truly
        // lacks it and the last check sees only this run's output. Removing a file that is not
        // there does nothing.
        std::filesystem::remove(folder.root() / "animations.txt");
        std::filesystem::remove(folder.root() / "out.gif");
        std::vector<std::string> arguments{"render", folder.root().string()};
        if (c.animations != nullptr) {
            folder.write("animations.txt", c.animations);
        }
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // The default output is added only when the case names none, so the PNG case keeps its own
        // name and is refused.
        if (std::find(c.options.begin(), c.options.end(), "--out") == c.options.end()) {
            arguments.insert(arguments.end(), {"--out", "out.gif"});
        }
        const test::ToolRun run = test::runTool(arguments, folder.root());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // No case may leave a GIF behind, whether it was refused for its arguments or for its
        // animation.
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "out.gif"));
    }
}

// render --animation of an animation in each direction, from the file's second form, read back:
// the GIF's frames must be the sprites' pictures in the turn's order, each for its own time.
TEST_F(AnimationRender, TheGifShowsOneTurnInTheAnimationsDirectionEachFrameForItsTime) {
    const test::PauseCounter noPauses;
    LoadedFolder sample(DataFiles::inFolder(sampleData.string()));
    ASSERT_TRUE(sample.isLoaded());
    const SpriteRender spriteRender(sample.getData());
    // Three sprites told apart by their pictures, and three times told apart by their delays (6
    // ticks are 10 hundredths), cut to the figures as --crop cuts them.
    const std::int32_t ids[] = {1, 2, 3};
    const int ticks[] = {6, 12, 18};
    SpriteRender::Area area;
    std::vector<std::unique_ptr<BITMAP, BitmapDeleter>> whole;
    for (const std::int32_t id : ids) {
        Sprite& sprite = sample.getSprites().findSprite(id);
        sprite.assembleQuietly(sample.getCatalogue());
        whole.emplace_back(spriteRender.frame(sprite));
        area = SpriteRender::unite(area, spriteRender.bounds(sprite));
    }
    // These are the same pictures the tool draws, cut to the union of the three sprites' bounds,
    // as --crop cuts them.
    std::vector<std::unique_ptr<BITMAP, BitmapDeleter>> drawn;
    for (const auto& picture : whole) {
        drawn.emplace_back(SpriteRender::crop(picture.get(), area));
    }
    // One turn in each direction. Ping-pong goes out and back without showing the last sprite
    // twice or the first again, so it has four frames.
    const struct {
        const char* direction;
        std::vector<std::size_t> shown;
    } cases[] = {
        {"forward", {0, 1, 2}},
        {"reverse", {2, 1, 0}},
        {"ping-pong", {0, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const test::ToolRun run =
            render("animations 2,\n1,\nwalk " + std::string(c.direction) + "\n3,1,6,2,12,3,18,\n",
                   {"--animation", "walk", "--crop"});
        ASSERT_EQ(run.status, 0) << run.output;
        const test::DecodedGif gif = test::decodedGif(folder.path("out.gif"));
        ASSERT_NE(gif, nullptr);
        const test::ShownFrames shown(gif.get());
        ASSERT_EQ(shown.count(), static_cast<int>(c.shown.size()));
        std::vector<int> delays;
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            EXPECT_EQ(shown.differingPixels(static_cast<int>(k), drawn[c.shown[k]].get()), 0);
            // No rounding carries here, since every duration is a multiple of 6: 6, 12 and 18
            // ticks give 10, 20 and 30 hundredths, and ping-pong's totals 10, 30, 60 and 80 are
            // exact.
            delays.push_back(ticks[c.shown[k]] * 10 / 6);
        }
        EXPECT_EQ(delaysOf(gif.get()), delays);
    }
}

} // namespace
} // namespace partsprite
