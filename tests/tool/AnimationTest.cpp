// The animated picture of a sprite against the program's own demo: the loop of swaps, frame for
// frame as the demo draws sprite 1 at its swaps, written as a GIF that decodes back to the same
// pixels, with the program's delay and a loop that never ends.
#include "app/Demo.h"
#include "folder/DataFiles.h"
#include "folder/LoadedFolder.h"
#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PauseCounter.h"
#include "tool/AnimatedGif.h"
#include "tool/DecodedGif.h"
#include "tool/SpriteRender.h"
#include "tool/SwapAnimation.h"
#include "tool/ToolRun.h"

#include <allegro.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using Picture = SwapAnimation::Picture;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// The colour of pixel (x, y) of image `index`, through its own colour map or the global one.
int colourAt(const GifFileType* gif, int index, int x, int y) {
    const SavedImage& image = gif->SavedImages[index];
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifByteType entry = image.RasterBits[y * image.ImageDesc.Width + x];
    const GifColorType c = map->Colors[entry];
    return makecol24(c.Red, c.Green, c.Blue);
}

// The first pixel at which `gif`'s image `index` and `picture` differ, or "" when none does.
std::string firstDifference(const GifFileType* gif, int index, BITMAP* picture) {
    const GifImageDesc& desc = gif->SavedImages[index].ImageDesc;
    if (desc.Width != picture->w || desc.Height != picture->h) {
        return "sizes differ";
    }
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            if (colourAt(gif, index, x, y) != getpixel(picture, x, y)) {
                // Appended piece by piece: GCC 12 at -O3 takes "(" + a temporary string for an
                // overlapping copy (a false -Wrestrict).
                std::string place(1, '(');
                place += std::to_string(x);
                place += ", ";
                place += std::to_string(y);
                place += ')';
                return place;
            }
        }
    }
    return "";
}

bool samePixels(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

class Animation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isLoaded());
        // The sample's sheets over a background of one colour, so that every frame has few
        // enough colours for the GIF to keep them exactly.
        for (const DATAFILE* entry = folder.getData(); entry->type != DAT_END; ++entry) {
            entries.push_back(*entry);
        }
        DATAFILE end{};
        end.type = DAT_END;
        entries.push_back(end);
        entries[0].dat = plain.get();
    }

    test::PauseCounter noPauses;
    LoadedFolder folder{DataFiles::inFolder(sampleData.string())};
    std::unique_ptr<BITMAP, BitmapDeleter> plain{test::makeBitmap(640, 480, makecol24(20, 40, 80))};
    std::vector<DATAFILE> entries;
};

TEST_F(Animation, TheLoopIsWhatTheDemoDrawsAtEverySwapOnceTheOffsetsHaveComeRound) {
    const SpriteRender render(entries.data());
    Demo demo;
    demo.load((sampleData / "charparts.txt").c_str(), (sampleData / "sprits.txt").c_str());
    demo.resetPhase();
    std::vector<Picture> program;
    for (int tick = 0; tick < 21 * 10; ++tick) {
        const bool wasSwapped = demo.isSwapped();
        demo.logicStep();
        if (demo.isSwapped() != wasSwapped) {
            program.emplace_back(render.frame(demo.getSprites().findSprite(1)), destroy_bitmap);
        }
    }
    ASSERT_EQ(program.size(), 10u);

    const std::vector<Picture> loop =
        SwapAnimation::loop(folder.getSprites().findSprite(1), folder.getCatalogue(), render);
    ASSERT_GE(loop.size(), 2u) << "the sample's figure changes at every swap";
    for (std::size_t i = 1; i < loop.size(); ++i) {
        EXPECT_FALSE(samePixels(loop[i].get(), loop[0].get())) << "frame " << i << " repeats frame 0";
    }
    // From some swap on, the demo shows the loop's frames in turn, for good; the swaps before
    // it (the offsets read from the file) are not in the loop.
    std::optional<std::size_t> start;
    for (std::size_t s = 0; s + loop.size() <= program.size() && !start; ++s) {
        bool matches = true;
        for (std::size_t k = s; k < program.size() && matches; ++k) {
            matches = samePixels(program[k].get(), loop[(k - s) % loop.size()].get());
        }
        if (matches) {
            start = s;
        }
    }
    ASSERT_TRUE(start.has_value()) << "the demo never settles into the loop";
    EXPECT_GT(*start, 0u) << "the first swap still shows the offsets read from the file";
}

TEST_F(Animation, TheGifDecodesToTheFramesWithTheProgramsDelayAndLoopsForEver) {
    const SpriteRender render(entries.data());
    const std::vector<Picture> loop =
        SwapAnimation::loop(folder.getSprites().findSprite(1), folder.getCatalogue(), render);
    ASSERT_GE(loop.size(), 2u);
    std::vector<BITMAP*> frames;
    for (const Picture& frame : loop) {
        frames.push_back(frame.get());
    }
    test::FixtureFolder out;
    const std::string path = out.path("sprite1.gif");
    const AnimatedGif::Written written = AnimatedGif::save(frames, SwapAnimation::frameMilliseconds, path);
    ASSERT_EQ(written.error, "");
    EXPECT_EQ(written.quantisedFrames, 0);

    // Any new file of the user's, not one that only its owner may read.
    const std::string ordinary = out.write("ordinary.txt", "");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::status(ordinary).permissions());

    const test::DecodedGif gif = test::decodedGif(path);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(gif->ImageCount, static_cast<int>(loop.size()));
    bool loopsForEver = false;
    for (int i = 0; i < gif->ImageCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(firstDifference(gif.get(), i, frames[static_cast<std::size_t>(i)]), "");
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 35) << "hundredths of a second, the program's 350 ms";
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
                next.ByteCount == 3) {
                loopsForEver = next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0;
            }
        }
    }
    EXPECT_TRUE(loopsForEver) << "no loop block with a count of 0";
}

TEST_F(Animation, TheToolWritesTheLoopWholeOrCroppedToAllItsFrames) {
    const SpriteRender render(folder.getData());
    const std::vector<Picture> loop =
        SwapAnimation::loop(folder.getSprites().findSprite(1), folder.getCatalogue(), render);
    SpriteRender::Area area;
    for (const Picture& frame : loop) {
        area = SpriteRender::unite(area, render.boundsOf(frame.get()));
    }
    ASSERT_FALSE(area.empty());
    test::FixtureFolder out;
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int width;
        int height;
        bool reduced; // the sample's background has more colours than a GIF frame can hold
    };
    const Case cases[] = {
        {"the whole frame", {}, 640, 480, true},
        {"cropped", {"--crop"}, area.width, area.height, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"render", sampleData.string(), "--sprite", "1", "--animate",
                                           "--out",  "sprite1.gif"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const test::ToolRun run = test::runTool(arguments, out.root());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("reduced to 256") != std::string::npos, c.reduced) << run.output;
        const test::DecodedGif gif = test::decodedGif(out.path("sprite1.gif"));
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->ImageCount, static_cast<int>(loop.size()));
        for (int i = 0; i < gif->ImageCount; ++i) {
            EXPECT_EQ(gif->SavedImages[i].ImageDesc.Width, c.width);
            EXPECT_EQ(gif->SavedImages[i].ImageDesc.Height, c.height);
            if (!c.reduced) {
                const std::unique_ptr<BITMAP, BitmapDeleter> cropped(
                    SpriteRender::crop(loop[static_cast<std::size_t>(i)].get(), area));
                EXPECT_EQ(firstDifference(gif.get(), i, cropped.get()), "") << "frame " << i;
            }
        }
    }
}

TEST(AnimatedGifColours, FramesOfAtMost256ColoursKeepThemAndMoreAreReducedAndCounted) {
    struct Case {
        int colours;
        bool exact;
    };
    const Case cases[] = {{1, true}, {2, true}, {255, true}, {256, true}, {257, false}, {4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + " colours");
        std::unique_ptr<BITMAP, BitmapDeleter> picture(test::makeBitmap(64, 64, 0));
        for (int i = 0; i < 64 * 64; ++i) {
            const int n = i % c.colours;
            putpixel(picture.get(), i % 64, i / 64, makecol24(n % 16 * 16, n / 16 % 16 * 16, n / 256 * 16));
        }
        test::FixtureFolder out;
        const std::string path = out.path("frame.gif");
        const AnimatedGif::Written written = AnimatedGif::save({picture.get()}, 100, path);
        ASSERT_EQ(written.error, "");
        EXPECT_EQ(written.quantisedFrames, c.exact ? 0 : 1);
        const test::DecodedGif gif = test::decodedGif(path);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->ImageCount, 1);
        if (c.exact) {
            EXPECT_EQ(firstDifference(gif.get(), 0, picture.get()), "");
            continue;
        }
        std::set<int> shown;
        long error = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int got = colourAt(gif.get(), 0, x, y);
                const int want = getpixel(picture.get(), x, y);
                shown.insert(got);
                error += std::abs(getr24(got) - getr24(want)) + std::abs(getg24(got) - getg24(want)) +
                         std::abs(getb24(got) - getb24(want));
            }
        }
        EXPECT_LE(shown.size(), 256u);
        EXPECT_LT(error / (64 * 64), 48) << "the reduced colours stay near the frame's own";
    }
}

} // namespace
} // namespace partsprite
