// The editor's timeline over an animation of 64 frames, each a sprite of ten slots of its own: the
// panel redrawn after an edit while it is scrolled through all of them, so that every thumbnail is
// drawn anew once, against the same pictures made with the bare library calls.
#include "bench/GeneratedFolder.h"
#include "bench/PairBench.h"
#include "editor/CanvasPanel.h"
#include "editor/EditorDocument.h"
#include "editor/SpriteThumbnails.h"
#include "editor/TimelinePanel.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "platform/Sleep.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite::bench {

namespace {

constexpr int frameCount = 64;
constexpr int pages = frameCount / 8;

// A folder of 64 sprites of ten slots and one animation of all of them in turn, opened in a
// document, with the timeline built into a dialog of its own over a memory screen.
struct TimelineScene {
    TimelineScene() {
        const SleepHandler previous = setSleepHandler([](std::uint32_t) {});
        set_color_depth(24);
        // The file's second form, which keeps more than ten frames.
        std::string animation = "animations 2,\n1,\nbench forward\n" + std::to_string(frameCount) + ",";
        for (int id = 1; id <= frameCount; ++id) {
            animation += std::to_string(id) + ",10,";
        }
        std::ofstream(folder.path() + "/animations.txt") << animation << "\n";
        data.reset(load_datafile(folder.getFiles().data.c_str()));
        document.emplace(folder.getFiles(), data.get());
        setSleepHandler(previous);
        target.reset(create_bitmap_ex(24, 1024, 768));
        gui_set_screen(target.get());
        canvas.emplace(*document, data.get(), told);
        timeline.emplace(*document, *canvas, told);
        PanelBuild into{dialog, [this](int x, int y, int w, const char* text, const std::string&) {
                            dialog.push_back(
                                PlacedObject::make(d_button_proc, x, y, w, 16, const_cast<char*>(text)));
                            return dialog.size() - 1;
                        }};
        dialog.reserve(64);
        timeline->build(into, PanelArea{0, 0, 560, 144});
        timeline->refresh(document->takeChanges());
        gui_set_screen(nullptr);
    }

    // Every object of the timeline drawn onto the memory screen; by their procedures, since the
    // library's messages acquire the real screen, which a run without a window lacks.
    void draw() {
        for (DIALOG& object : dialog) {
            object.proc(MSG_DRAW, &object, 0);
        }
    }

    GeneratedFolder folder{7, frameCount};
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    std::optional<EditorDocument> document;
    std::unique_ptr<BITMAP, BitmapDeleter> target;
    PanelEvents told{[](const EditorDocument::Outcome&) {}, [](const std::string&) {}, [] {}};
    std::optional<CanvasPanel> canvas;
    std::optional<TimelinePanel> timeline;
    std::vector<DIALOG> dialog;
};

TimelineScene& scene() {
    static TimelineScene shared;
    return shared;
}

// After an edit of the records (every thumbnail forgotten), the frames chosen a page apart, the
// panel following and drawn each time, as a user scrolling through the timeline sees it.
double scrolledRedrawTimed(std::int64_t rounds) {
    TimelineScene& s = scene();
    gui_set_screen(s.target.get());
    const double seconds = timeRuns(rounds, [&s] {
        s.timeline->refresh(ChangeMask{ChangeMask::records});
        for (int page = 0; page < pages; ++page) {
            s.document->chooseFrame(page * 8 + 7);
            s.timeline->refresh(s.document->takeChanges());
            s.draw();
        }
        benchmark::DoNotOptimize(s.target->line[0][0]);
    });
    gui_set_screen(nullptr);
    return seconds;
}

// The same 64 pictures from the library alone: each sprite's slots at double size onto the
// program's screen, cut to their bounds and stretched into a thumbnail, blitted in its place.
double bareThumbnailsTimed(std::int64_t rounds) {
    TimelineScene& s = scene();
    std::vector<Sprite> sprites;
    for (const Sprite& record : s.document->getSprites()) {
        Sprite sprite;
        sprite = record;
        s.document->assemble(sprite);
        sprites.push_back(sprite);
    }
    const std::unique_ptr<BITMAP, BitmapDeleter> screen(create_bitmap_ex(24, 640, 480));
    const std::unique_ptr<BITMAP, BitmapDeleter> thumbnail(
        create_bitmap_ex(24, SpriteThumbnails::size, SpriteThumbnails::size));
    return timeRuns(rounds, [&] {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            Sprite& sprite = sprites[i];
            int left = INT_MAX;
            int top = INT_MAX;
            int right = INT_MIN;
            int bottom = INT_MIN;
            for (std::size_t slot = 0; slot < sprite.getPartCount(); ++slot) {
                SpritePart& part = *sprite.getPart(slot);
                const int x = part.getX();
                const int y = part.getY();
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 2 * part.getWidth());
                bottom = std::max(bottom, y + 2 * part.getHeight());
            }
            left = std::max(left, 0);
            top = std::max(top, 0);
            right = std::min(right, 640);
            bottom = std::min(bottom, 480);
            rectfill(screen.get(), left, top, right - 1, bottom - 1, bitmap_mask_color(screen.get()));
            for (std::size_t slot = 0; slot < sprite.getPartCount(); ++slot) {
                SpritePart& part = *sprite.getPart(slot);
                auto* sheet = static_cast<BITMAP*>(s.data.get()[part.getSheetIndex()].dat);
                masked_stretch_blit(sheet, screen.get(), part.getColumn() * part.getWidth(),
                                    part.getRow() * part.getHeight(), part.getWidth(), part.getHeight(),
                                    part.getX(), part.getY(), 2 * part.getWidth(), 2 * part.getHeight());
            }
            clear_to_color(thumbnail.get(), 0);
            masked_stretch_blit(screen.get(), thumbnail.get(), left, top, right - left, bottom - top, 0, 0,
                                SpriteThumbnails::size, SpriteThumbnails::size);
            blit(thumbnail.get(), s.target.get(), 0, 0, static_cast<int>(i % 8) * 50, 0,
                 SpriteThumbnails::size, SpriteThumbnails::size);
        }
        benchmark::DoNotOptimize(s.target->line[0][0]);
    });
}

const PairRegistration
    timelinePair({"timeline.redraw", scrolledRedrawTimed, bareThumbnailsTimed, 21, 0.05, [] {
                      // How many frames the timeline holds, so that a loader that
                      // kept fewer shows in the table.
                      const TimelineScene& s = scene();
                      const auto& animations = s.document->getAnimations();
                      return std::to_string(animations.empty() ? 0 : animations.front().frames.size());
                  }});

} // namespace

} // namespace partsprite::bench
