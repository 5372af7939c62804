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
#include "tool/GifDelays.h"
#include "tool/ShownFrames.h"
#include "tool/SpriteRender.h"
#include "tool/SwapAnimation.h"
#include "tool/ToolRun.h"

#include <allegro.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using Picture = SwapAnimation::Picture;

// The sample folder named by the build, loaded whole by the fixture and passed to the tool by
// path.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Compares pixel by pixel over a's width and height, stopping at the first difference; every
// caller passes two pictures of one size.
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
    // Builds a copy of the loaded datafile with its first entry replaced, for the tests that
    // render over a plain background; the folder's own data stays as loaded for the tool test.
    void SetUp() override {
        ASSERT_TRUE(folder.isLoaded());
        // The sample's sheets over a background of one colour, so that every frame has few
        // enough colours for the GIF to keep them exactly.
        for (const DATAFILE* entry = folder.getData(); entry->type != DAT_END; ++entry) {
            // The copied entries still point at the folder's loaded data, so `folder` must outlive
            // `entries`. The member order ensures this, since members are destroyed in reverse
            // order of declaration.
            entries.push_back(*entry);
        }
        // The copy stopped before the end marker, so one is appended to end the list for whatever
        // walks it.
        DATAFILE end{};
        end.type = DAT_END;
        entries.push_back(end);
        // Entry 0 now points at `plain`, which is declared before `entries` and so outlives it
        // too.
        entries[0].dat = plain.get();
    }

    test::PauseCounter noPauses;
    LoadedFolder folder{DataFiles::inFolder(sampleData.string())};
    std::unique_ptr<BITMAP, BitmapDeleter> plain{test::makeBitmap(640, 480, makecol24(20, 40, 80))};
    std::vector<DATAFILE> entries;
};

TEST_F(Animation, TheLoopIsWhatTheDemoDrawsAtEverySwapOnceTheOffsetsHaveComeRound) {
    // The renderer draws over the plain background held in `entries`.
    const SpriteRender render(entries.data());
    Demo demo;
    demo.load((sampleData / "charparts.txt").c_str(), (sampleData / "sprits.txt").c_str());
    demo.resetPhase();
    std::vector<Picture> program;
    // 210 ticks at 21 ticks a swap give ten swaps; 350 ms at 60 ticks a second is 21 ticks.
    for (int tick = 0; tick < 21 * 10; ++tick) {
        // A picture is taken only on the tick where isSwapped flips, so each entry of `program` is
        // sprite 1 just after one swap.
        const bool wasSwapped = demo.isSwapped();
        demo.logicStep();
        if (demo.isSwapped() != wasSwapped) {
            program.emplace_back(render.frame(demo.getSprites().findSprite(1)), destroy_bitmap);
        }
    }
    ASSERT_EQ(program.size(), 10u);

    // The loop comes from the folder's own sprite 1 and catalogue, drawn by the same renderer as
    // the demo's pictures, so the two compare pixel for pixel.
    const std::vector<Picture> loop =
        SwapAnimation::loop(folder.getSprites().findSprite(1), folder.getCatalogue(), render);
    ASSERT_GE(loop.size(), 2u) << "the sample's figure changes at every swap";
    for (std::size_t i = 1; i < loop.size(); ++i) {
        EXPECT_FALSE(samePixels(loop[i].get(), loop[0].get())) << "frame " << i << " repeats frame 0";
    }
    // From some swap on, the demo shows the loop's frames in turn, for good; the swaps before
    // it (the offsets read from the file) are not in the loop.
    std::optional<std::size_t> start;
    // Tries each start s that leaves at least one whole loop after it, and keeps the first from
    // which every later picture k is loop frame (k − s) mod the loop's length. With a loop of 4
    // and 10 pictures, s runs from 0 to 6.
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
    // Rendered over the plain background, so every frame keeps its colours and none is reduced.
    const std::vector<Picture> loop =
        SwapAnimation::loop(folder.getSprites().findSprite(1), folder.getCatalogue(), render);
    ASSERT_GE(loop.size(), 2u);
    std::vector<BITMAP*> frames;
    for (const Picture& frame : loop) {
        frames.push_back(frame.get());
    }
    test::FixtureFolder out;
    const std::string path = out.path("sprite1.gif");
    // One delay in milliseconds, given for every frame; 350 ms is written as 35 hundredths.
    const AnimatedGif::Written written = AnimatedGif::save(frames, SwapAnimation::frameMilliseconds, path);
    ASSERT_EQ(written.error, "");
    EXPECT_EQ(written.quantisedFrames, 0);

    // Any new file of the user's, not one that only its owner may read.
    const std::string ordinary = out.write("ordinary.txt", "");
    // The expected bits are whatever the system gives a new file in the same folder, not a fixed
    // mode.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::status(ordinary).permissions());

    const test::DecodedGif gif = test::decodedGif(path);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(gif->ImageCount, static_cast<int>(loop.size()));
    const test::ShownFrames shown(gif.get());
    bool loopsForEver = false;
    for (int i = 0; i < gif->ImageCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(shown.firstDifference(i, frames[static_cast<std::size_t>(i)]), "");
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 35) << "hundredths of a second, the program's 350 ms";
        const SavedImage& image = gif->SavedImages[i];
        // The Netscape application block, named by its 11 bytes, is followed by a 3-byte
        // sub-block: a 1, then the loop count in two bytes, low first, where 0 means for ever. The
        // bound e + 1 keeps `next` inside the image's blocks.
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
    // The tool renders with the folder's own data, background included, so the expected frames do
    // too.
    const SpriteRender render(folder.getData());
    const std::vector<Picture> loop =
        SwapAnimation::loop(folder.getSprites().findSprite(1), folder.getCatalogue(), render);
    SpriteRender::Area area;
    for (const Picture& frame : loop) {
        // The crop area is the union of every loop frame's bounds, so one size holds every frame.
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
        // Run on the sample folder with the fixture as working directory, so sprite1.gif is
        // written into the fixture.
        const test::ToolRun run = test::runTool(arguments, out.root());
        EXPECT_EQ(run.status, 0) << run.output;
        // The reduction is reported only when some frame held more than 256 colours: the whole
        // frames do and the cropped ones do not.
        EXPECT_EQ(run.output.find("reduced to 256") != std::string::npos, c.reduced) << run.output;
        const test::DecodedGif gif = test::decodedGif(out.path("sprite1.gif"));
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->ImageCount, static_cast<int>(loop.size()));
        EXPECT_EQ(gif->SWidth, c.width);
        EXPECT_EQ(gif->SHeight, c.height);
        const test::ShownFrames shown(gif.get());
        for (int i = 0; i < gif->ImageCount; ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            BITMAP* const frame = loop[static_cast<std::size_t>(i)].get();
            // A cropped frame keeps its colours, so it must match the frame cut to the area
            // exactly.
            if (!c.reduced) {
                const std::unique_ptr<BITMAP, BitmapDeleter> cropped(SpriteRender::crop(frame, area));
                EXPECT_EQ(shown.firstDifference(i, cropped.get()), "");
                continue;
            }
            // A reduced frame shows as that frame alone reduces, whatever the frames around it.
            const std::string alonePath = out.path("alone.gif");
            ASSERT_EQ(AnimatedGif::save({frame}, SwapAnimation::frameMilliseconds, alonePath).error, "");
            const test::DecodedGif alone = test::decodedGif(alonePath);
            ASSERT_NE(alone, nullptr);
            const test::ShownFrames aloneShown(alone.get());
            long differing = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    differing += shown.at(i, x, y) != aloneShown.at(0, x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

// Colour n of a test's palette, distinct for every n below 4096.
int paletteColour(int n) {
    // Red, green and blue take steps of 16 from n's three hexadecimal digits, so n = 300 gives
    // (192, 32, 16). Below 4096 each digit stays under 16, so no two n share a colour.
    return makecol24(n % 16 * 16, n / 16 % 16 * 16, n / 256 * 16);
}

// A picture of colours first to first + count - 1 (every one of them when count <= width * height)
// in a pattern that compresses poorly, as a figure's shading does.
Picture noise(int width, int height, int first, int count) {
    // The first `count` pixels take the colours in order. Later pixels take (i × 37 + x × y) mod
    // count: in a 32-wide picture of 60 colours, pixel 60 at (28, 1) takes (2220 + 28) mod 60 =
    // 28.
    Picture picture(test::makeBitmap(width, height, 0), destroy_bitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            putpixel(picture.get(), x, y, paletteColour(first + (i < count ? i : (i * 37 + x * y) % count)));
        }
    }
    return picture;
}

Picture copyOf(BITMAP* picture) {
    // A new bitmap of the same size with every pixel blitted across, so the copy can change
    // without touching the original.
    Picture copy(test::makeBitmap(picture->w, picture->h, 0), destroy_bitmap);
    blit(picture, copy.get(), 0, 0, 0, 0, picture->w, picture->h);
    return copy;
}

// The bounds of the pixels at which `a` and `b` differ, as {left, top, width, height}; all 0
// when none does.
std::vector<int> changedBox(BITMAP* a, BITMAP* b) {
    // Starts from an empty box, with left and top past the far edge and right and bottom at -1,
    // which any differing pixel widens. A single difference at (39, 29) gives {39, 29, 1, 1}. a
    // and b must be the same size.
    int left = a->w;
    int top = a->h;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? std::vector<int>{0, 0, 0, 0}
                     : std::vector<int>{left, top, right - left + 1, bottom - top + 1};
}

// Each case draws frames, writes them with delays from GifDelays, and decodes them back. It checks
// the pixels shown, the delays, and that every image after the first covers just what changed.
TEST_F(Animation, EachImageIsWhatChangedAndEveryFrameShowsAsDrawn) {
    struct Case {
        const char* name;
        std::function<std::vector<Picture>()> draw;
        bool ownTables;    // some frame's changes need colours beside the others' 256
        bool transparency; // a frame whose unchanged pixels are best left transparent
    };
    const SpriteRender render(entries.data());
    const Case cases[] = {
        {"the sample's swap animation",
         [&] {
             return SwapAnimation::loop(folder.getSprites().findSprite(1), folder.getCatalogue(), render);
         },
         false, false},
        {"frames that change nothing",
         [] {
             std::vector<Picture> frames;
             frames.push_back(noise(32, 24, 0, 60));
             frames.push_back(copyOf(frames[0].get()));
             frames.push_back(copyOf(frames[0].get()));
             return frames;
         },
         false, false},
        {"a pixel in a corner, then the opposite corner",
         [] {
             std::vector<Picture> frames;
             frames.push_back(noise(40, 30, 0, 50));
             frames.push_back(copyOf(frames[0].get()));
             putpixel(frames[1].get(), 39, 29, paletteColour(0));
             frames.push_back(copyOf(frames[1].get()));
             putpixel(frames[2].get(), 0, 0, paletteColour(50));
             return frames;
         },
         false, false},
        {"more than 256 colours together, fewer in each frame",
         [] {
             // 80 colours; 170 others on every third pixel of the top; 150 others again on the
             // same pixels, which the table of the first two cannot hold; the first frame again.
             std::vector<Picture> frames;
             // 80 + 170 = 250 colours fit one table of 256, but 150 more make 400, so the third
             // frame's changes cannot share it.
             frames.push_back(noise(64, 64, 0, 80));
             for (const int first : {200, 400}) {
                 frames.push_back(copyOf(frames[0].get()));
                 // Every third pixel of the top 40 rows is 854 pixels, so all 170 or all 150 of
                 // the new colours appear.
                 for (int i = 0; i < 64 * 40; i += 3) {
                     putpixel(frames.back().get(), i % 64, i / 64,
                              paletteColour(first + i / 3 % (first == 200 ? 170 : 150)));
                 }
             }
             frames.push_back(copyOf(frames[0].get()));
             return frames;
         },
         true, false},
        {"changed pixels of the first and the newest colour among unchanged ones",
         [] {
             // The table's first entry (the colour met first) and its last (a colour new in the
             // second frame) sit on either side of the entry left for transparency.
             std::vector<Picture> frames;
             frames.push_back(noise(64, 64, 0, 100));
             frames.push_back(copyOf(frames[0].get()));
             for (int i = 0; i < 64 * 64; i += 7) {
                 putpixel(frames[1].get(), i % 64, i / 64, paletteColour(i % 2 == 0 ? 0 : 100));
             }
             putpixel(frames[1].get(), 63, 63, paletteColour(100));
             return frames;
         },
         false, true},
        {"256 colours together, no entry left for transparency",
         [] {
             std::vector<Picture> frames;
             // Frame 0 uses all 256 colours, and (x + y) % 256 keeps the changes among them, so
             // every image fits the one table.
             frames.push_back(noise(64, 64, 0, 256));
             frames.push_back(copyOf(frames[0].get()));
             for (int y = 10; y < 50; ++y) {
                 for (int x = 5; x < 60; x += 3) {
                     putpixel(frames[1].get(), x, y, paletteColour((x + y) % 256));
                 }
             }
             return frames;
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Picture> pictures = c.draw();
        ASSERT_GE(pictures.size(), 2u);
        std::vector<BITMAP*> frames;
        std::vector<std::uint32_t> ticks;
        for (const Picture& picture : pictures) {
            frames.push_back(picture.get());
            // Frame n (from 1) lasts 5n ticks, so the delays differ. For three frames the totals
            // 5, 15 and 30 ticks round to 8, 25 and 50 hundredths, giving 8, 17, 25.
            ticks.push_back(static_cast<std::uint32_t>(5 * frames.size()));
        }
        test::FixtureFolder out;
        const std::string path = out.path("frames.gif");
        const AnimatedGif::Written written = AnimatedGif::save(frames, GifDelays::hundredths(ticks), path);
        ASSERT_EQ(written.error, "");
        // No single frame exceeds 256 colours, so none may be reduced, even in the case of 400
        // colours together.
        EXPECT_EQ(written.quantisedFrames, 0);

        const test::DecodedGif gif = test::decodedGif(path);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->ImageCount, static_cast<int>(frames.size())) << "a frame that changes nothing is kept";
        const test::ShownFrames shown(gif.get());
        const std::vector<std::uint32_t> delays = GifDelays::hundredths(ticks);
        bool ownTables = false;
        bool transparency = false;
        for (int i = 0; i < gif->ImageCount; ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const auto at = static_cast<std::size_t>(i);
            EXPECT_EQ(shown.firstDifference(i, frames[at]), "");
            GraphicsControlBlock control{};
            ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
            EXPECT_EQ(control.DelayTime, static_cast<int>(delays[at]));
            const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
            const std::vector<int> box{desc.Left, desc.Top, desc.Width, desc.Height};
            if (i == 0) {
                // Drawn over whatever the last frame left when the loop starts again.
                EXPECT_EQ(box, (std::vector<int>{0, 0, frames[0]->w, frames[0]->h}));
                EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
                continue;
            }
            // The box of pixels changed since the previous frame is what this frame's image must
            // cover, no more and no less.
            const std::vector<int> changed = changedBox(frames[at - 1], frames[at]);
            // A frame that changes nothing still gets an image, of at most one pixel, so that it
            // keeps its delay.
            if (changed[2] == 0) {
                EXPECT_LE(desc.Width * desc.Height, 1) << "a frame that changes nothing";
            } else {
                EXPECT_EQ(box, changed) << "only the pixels that change are written";
            }
            // Any image after the first with its own colour map counts; a case expecting none must
            // see none in any frame.
            ownTables = ownTables || desc.ColorMap != nullptr;
            transparency = transparency || control.TransparentColor != NO_TRANSPARENT_COLOR;
        }
        EXPECT_EQ(ownTables, c.ownTables);
        // Transparency is required only where a case expects it; elsewhere the writer may use it
        // or not.
        if (c.transparency) {
            EXPECT_TRUE(transparency);
        }
    }
}

TEST(AnimatedGifColours, FramesOfAtMost256ColoursKeepThemAndMoreAreReducedAndCounted) {
    struct Case {
        int colours;
        bool exact;
    };
    // Up to 256 colours must come back exactly; 257 and 4096 must be reduced, and the one frame
    // counted in quantisedFrames.
    const Case cases[] = {{1, true}, {2, true}, {255, true}, {256, true}, {257, false}, {4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + " colours");
        std::unique_ptr<BITMAP, BitmapDeleter> picture(test::makeBitmap(64, 64, 0));
        for (int i = 0; i < 64 * 64; ++i) {
            // Pixel i takes colour i mod the count, built as paletteColour builds it; 4096 pixels
            // show every colour of even the largest case.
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
        const test::ShownFrames shownFrames(gif.get());
        if (c.exact) {
            EXPECT_EQ(shownFrames.firstDifference(0, picture.get()), "");
            continue;
        }
        std::set<int> shown;
        // For a reduced frame, the test counts the distinct colours shown and sums the red, green
        // and blue distances from the wanted colour over all 4096 pixels.
        long error = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int got = shownFrames.at(0, x, y);
                const int want = getpixel(picture.get(), x, y);
                shown.insert(got);
                error += std::abs(getr24(got) - getr24(want)) + std::abs(getg24(got) - getg24(want)) +
                         std::abs(getb24(got) - getb24(want));
            }
        }
        EXPECT_LE(shown.size(), 256u);
        // The mean over the three channels must stay below 48 per pixel, for example under 16 on
        // each channel.
        EXPECT_LT(error / (64 * 64), 48) << "the reduced colours stay near the frame's own";
    }
}

} // namespace
} // namespace partsprite
