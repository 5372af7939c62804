// render --animation: the frames of an animation of animations.txt, each drawn as the program draws
// its sprite, written as a GIF whose delays carry the rounding to hundredths from frame to frame.
#include "folder/DataFiles.h"
#include "folder/LoadedFolder.h"
#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"
#include "tool/DecodedGif.h"
#include "tool/GifDelays.h"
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

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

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
        EXPECT_EQ(std::accumulate(delays.begin(), delays.end(), std::uint64_t{0}), (ticks * 100 + 30) / 60);
    }
}

// Pixels of image `index` that differ from `picture`; -1 when the sizes differ.
long differingPixels(const GifFileType* gif, int index, BITMAP* picture) {
    const SavedImage& image = gif->SavedImages[index];
    if (image.ImageDesc.Width != picture->w || image.ImageDesc.Height != picture->h) {
        return -1;
    }
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    long differing = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const GifColorType c = map->Colors[image.RasterBits[y * picture->w + x]];
            differing += makecol24(c.Red, c.Green, c.Blue) != getpixel(picture, x, y) ? 1 : 0;
        }
    }
    return differing;
}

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
    void SetUp() override {
        for (const char* name : {"charparts.txt", "sprits.txt", "data.dat"}) {
            std::filesystem::copy_file(sampleData / name, folder.root() / name);
        }
    }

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
    LoadedFolder sample(DataFiles::inFolder(sampleData.string()));
    ASSERT_TRUE(sample.isLoaded());
    const SpriteRender spriteRender(sample.getData());
    const std::int32_t ids[] = {2, 1, 3};
    std::vector<std::unique_ptr<BITMAP, BitmapDeleter>> expected;
    SpriteRender::Area area;
    for (const std::int32_t id : ids) {
        Sprite& sprite = sample.getSprites().findSprite(id);
        sprite.assembleQuietly(sample.getCatalogue());
        expected.emplace_back(spriteRender.frame(sprite));
        area = SpriteRender::unite(area, spriteRender.bounds(sprite));
    }
    ASSERT_FALSE(area.empty());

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
    EXPECT_EQ(delaysOf(gif.get()), (std::vector<int>{2, 1, 2}));
    for (int i = 0; i < gif->ImageCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const std::unique_ptr<BITMAP, BitmapDeleter> picture(
            SpriteRender::crop(expected[static_cast<std::size_t>(i)].get(), area));
        EXPECT_EQ(differingPixels(gif.get(), i, picture.get()), 0);
    }
}

TEST_F(AnimationRender, WholeFramesAndADelayBeyondAGifsLongest) {
    const test::ToolRun run = render("1,\nslow\n2,1,65535,2,3,\n", {"--animation", "slow"});
    EXPECT_EQ(run.status, 0) << run.output;
    const test::DecodedGif gif = test::decodedGif(folder.path("out.gif"));
    ASSERT_NE(gif, nullptr);
    // 65535 ticks are 109225 hundredths: the picture twice; then 3 ticks, 5 hundredths.
    EXPECT_EQ(delaysOf(gif.get()), (std::vector<int>{65535, 43690, 5}));
    for (int i = 0; i < gif->ImageCount; ++i) {
        EXPECT_EQ(gif->SavedImages[i].ImageDesc.Width, 640);
        EXPECT_EQ(gif->SavedImages[i].ImageDesc.Height, 480);
    }
}

TEST_F(AnimationRender, RefusesWhatCannotBeDrawnAndWritesNothing) {
    struct Case {
        const char* name;
        const char* animations; // null: no animations.txt
        std::vector<std::string> options;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"no animations file", nullptr, {"--animation", "walk"}, 2, "cannot read"},
        {"no animation of that name",
         "1,\nwalk\n1,1,1,\n",
         {"--animation", "run"},
         1,
         "holds no animation named 'run'"},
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
        std::filesystem::remove(folder.root() / "animations.txt");
        std::filesystem::remove(folder.root() / "out.gif");
        std::vector<std::string> arguments{"render", folder.root().string()};
        if (c.animations != nullptr) {
            folder.write("animations.txt", c.animations);
        }
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        if (std::find(c.options.begin(), c.options.end(), "--out") == c.options.end()) {
            arguments.insert(arguments.end(), {"--out", "out.gif"});
        }
        const test::ToolRun run = test::runTool(arguments, folder.root());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(folder.root() / "out.gif"));
    }
}

} // namespace
} // namespace partsprite
