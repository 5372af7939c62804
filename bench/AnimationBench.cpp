// Playing and rendering an animation of 10 frames of 10 slots each from the sample's parts: a step
// of the editor's preview (the player's tick and advance, the frame's assembly, the canvas drawn)
// against the same frame from the bare library calls, and the frames of render --animation against
// the same 10 sprites drawn one by one as render --sprite draws them.
#include "bench/PairBench.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "editor/CanvasView.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "platform/Sleep.h"
#include "scene/AnimationPlayer.h"
#include "tool/AnimationRender.h"
#include "tool/SpriteRender.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace partsprite::bench {

namespace {

constexpr int frameCount = 10;

// The sample's datafile and catalogue, ten sprites of ten slots (the sample's parts in turn,
// each 4 pixels right of and 12 above the one before) and an animation of them, one tick a frame.
struct AnimationScene {
    AnimationScene() {
        screen = nullptr;
        const SleepHandler previous = setSleepHandler([](std::uint32_t) {});
        set_color_depth(24);
        const std::string folder = PARTSPRITE_SAMPLE_DATA;
        data.reset(load_datafile((folder + "/data.dat").c_str()));
        catalogue.load((folder + "/charparts.txt").c_str());
        for (int s = 0; s < frameCount; ++s) {
            Sprite sprite;
            sprite.setId(s + 1);
            sprite.setPartCount(Sprite::maxParts);
            for (std::size_t slot = 0; slot < Sprite::maxParts; ++slot) {
                sprite.setPartId(slot,
                                 static_cast<std::int32_t>(1 + (static_cast<std::size_t>(s) + slot) % 7));
                sprite.setPartXOffset(slot, slot == 0 ? 0 : 4);
                sprite.setPartYOffset(slot, slot == 0 ? 0 : -12);
            }
            sprites.append(sprite);
            animation.frames.push_back(AnimationFrame{s + 1, 1});
        }
        animation.name = "bench";
        player.start(sprites);
        setSleepHandler(previous);
        target.reset(create_bitmap_ex(24, CanvasView::width, CanvasView::height));
    }

    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    SpritePartList catalogue;
    SpriteList sprites;
    Animation animation;
    AnimationPlayer player{animation};
    CanvasView canvas;
    std::unique_ptr<BITMAP, BitmapDeleter> target;
};

AnimationScene& scene() {
    static AnimationScene shared;
    return shared;
}

double previewStepTimed(std::int64_t steps) {
    AnimationScene& s = scene();
    s.canvas.outlines = false;
    return timeRuns(steps, [&s] {
        s.player.tick();
        Sprite shown;
        shown = s.player.shown();
        shown.assembleQuietly(s.catalogue);
        s.canvas.draw(s.target.get(), 0, 0, shown, -1, s.catalogue, s.data.get());
        benchmark::DoNotOptimize(s.target->line[0][0]);
    });
}

// The frame of the step above from the library alone: the background, then each slot's cell at
// double size where the chain puts it.
double bareFrameTimed(std::int64_t steps) {
    AnimationScene& s = scene();
    Sprite frames[frameCount];
    for (int i = 0; i < frameCount; ++i) {
        frames[i] = s.sprites.findSprite(i + 1);
        frames[i].assembleQuietly(s.catalogue);
    }
    auto* background = static_cast<BITMAP*>(s.data.get()[0].dat);
    int next = 0;
    return timeRuns(steps, [&] {
        Sprite& sprite = frames[next];
        next = (next + 1) % frameCount;
        blit(background, s.target.get(), 0, 0, 0, 0, CanvasView::width, CanvasView::height);
        for (std::size_t slot = 0; slot < sprite.getPartCount(); ++slot) {
            SpritePart& part = *sprite.getPart(slot);
            auto* sheet = static_cast<BITMAP*>(s.data.get()[part.getSheetIndex()].dat);
            masked_stretch_blit(sheet, s.target.get(), part.getColumn() * part.getWidth(),
                                part.getRow() * part.getHeight(), part.getWidth(), part.getHeight(),
                                part.getX(), part.getY(), 2 * part.getWidth(), 2 * part.getHeight());
        }
        benchmark::DoNotOptimize(s.target->line[0][0]);
    });
}

double renderAnimationTimed(std::int64_t runs) {
    AnimationScene& s = scene();
    const SpriteRender render(s.data.get());
    return timeRuns(runs, [&] {
        AnimationRender::Frames frames =
            AnimationRender::draw(s.animation, s.sprites, s.catalogue, render, true);
        benchmark::DoNotOptimize(frames.pictures.data());
    });
}

double renderSpritesTimed(std::int64_t runs) {
    AnimationScene& s = scene();
    const SpriteRender render(s.data.get());
    return timeRuns(runs, [&] {
        for (int i = 1; i <= frameCount; ++i) {
            Sprite& sprite = s.sprites.findSprite(i);
            sprite.assembleQuietly(s.catalogue);
            std::unique_ptr<BITMAP, BitmapDeleter> picture(render.frame(sprite));
            const SpriteRender::Area area = render.bounds(sprite);
            std::unique_ptr<BITMAP, BitmapDeleter> cropped(SpriteRender::crop(picture.get(), area));
            benchmark::DoNotOptimize(cropped.get());
        }
    });
}

const PairRegistration previewPair({"animation.step", previewStepTimed, bareFrameTimed});
const PairRegistration renderPair({"animation.render", renderAnimationTimed, renderSpritesTimed, 15, 0.05});

} // namespace

} // namespace partsprite::bench
