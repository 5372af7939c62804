#include "tool/AtlasExport.h"

#include "data/StagedFile.h"
#include "platform/BitmapDeleter.h"
#include "tool/AtlasPacking.h"
#include "tool/GifDelays.h"
#include "tool/SpriteRender.h"
#include "tool/StagedPngWriter.h"
#include "tool/SwapAnimation.h"

#include <allegro.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace partsprite {

namespace {

constexpr int frameWidth = 640;
constexpr int frameHeight = 480;
constexpr int depth = 24;
// The program's swap shows each picture for 21 ticks of its 60 Hz timer.
constexpr std::uint32_t swapTicks = 21;
// Frames that belong to no animation hold for one swap period, the only frame time the program has.
constexpr std::uint32_t stillTicks = swapTicks;

using Picture = std::unique_ptr<BITMAP, BitmapDeleter>;

std::uint32_t pixelAt(BITMAP* picture, int x, int y) {
    // The three bytes of a 24-bit pixel, as the library reads them, lowest first.
    const unsigned char* p = picture->line[y] + 3 * x;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16;
}

// Every other pixel of `frame` in both directions, starting from the top-left one.
Picture halved(BITMAP* frame) {
    Picture half(create_bitmap_ex(depth, frame->w / 2, frame->h / 2));
    if (half == nullptr) {
        return half;
    }
    for (int y = 0; y < half->h; ++y) {
        const unsigned char* from = frame->line[2 * y];
        unsigned char* to = half->line[y];
        for (int x = 0; x < half->w; ++x) {
            std::memcpy(to + 3 * x, from + 6 * x, 3);
        }
    }
    return half;
}

// The frame `source` shows, at `scale`; null when memory ran out.
Picture drawRegion(const AtlasRegion& source, SpriteList& list, const SpriteRender& render,
                   const std::vector<SwapAnimation::Picture>& swapPictures, int scale) {
    Picture frame;
    if (source.swapPicture >= 0) {
        BITMAP* kept = swapPictures[static_cast<std::size_t>(source.swapPicture)].get();
        frame.reset(create_bitmap_ex(depth, kept->w, kept->h));
        if (frame != nullptr) {
            blit(kept, frame.get(), 0, 0, 0, 0, kept->w, kept->h);
        }
    } else {
        frame.reset(render.frame(list.findSprite(source.spriteId)));
    }
    if (frame != nullptr && scale == 1) {
        frame = halved(frame.get());
    }
    return frame;
}

// A frame of the mask colour for the sprites to be drawn over, rather than the background: they
// are then drawn exactly as `SpriteRender` draws them, with the mask colour wherever the background
// would show. Only the frame's start changes; the parts are still cut from the datafile as it is,
// entry 0 too, which a part may be cut from. Null when memory ran out.
Picture clearFrame() {
    Picture clear(create_bitmap_ex(depth, frameWidth, frameHeight));
    if (clear != nullptr) {
        clear_to_color(clear.get(), MASK_COLOR_24);
    }
    return clear;
}

// The smallest area holding every pixel that is not the mask colour; of no pixels when there is none.
AtlasRect drawnArea(BITMAP* picture) {
    const auto rowBytes = static_cast<std::size_t>(picture->w) * 3;
    std::vector<unsigned char> maskRow(rowBytes);
    for (std::size_t i = 0; i < rowBytes; i += 3) {
        maskRow[i] = 0xFF;
        maskRow[i + 1] = 0x00;
        maskRow[i + 2] = 0xFF;
    }
    int left = picture->w;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture->h; ++y) {
        // Whole rows first: most rows of a frame show none of the sprite.
        if (std::memcmp(picture->line[y], maskRow.data(), rowBytes) == 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y;
        for (int x = 0; x < left; ++x) {
            if (pixelAt(picture, x, y) != MASK_COLOR_24) {
                left = x;
                break;
            }
        }
        for (int x = picture->w - 1; x > right; --x) {
            if (pixelAt(picture, x, y) != MASK_COLOR_24) {
                right = x;
                break;
            }
        }
    }
    if (top < 0) {
        return {};
    }
    return AtlasRect{left, top, right - left + 1, bottom - top + 1};
}

// Copies the drawn area of `picture` into `rgba`, rows of an atlas `atlasWidth` wide from row `top`.
void copyInto(BITMAP* picture, const AtlasRegion& source, std::vector<std::uint8_t>& rgba, int atlasWidth,
              int top) {
    for (int y = 0; y < source.box.height; ++y) {
        std::uint8_t* to = rgba.data() + (static_cast<std::size_t>(source.y - top + y) *
                                              static_cast<std::size_t>(atlasWidth) +
                                          static_cast<std::size_t>(source.x)) *
                                             4;
        for (int x = 0; x < source.box.width; ++x, to += 4) {
            const std::uint32_t c = pixelAt(picture, source.box.x + x, source.box.y + y);
            if (c == MASK_COLOR_24) {
                continue;
            }
            // Through the library's shifts, which need not put red at the top.
            const auto pixel = static_cast<int>(c);
            to[0] = static_cast<std::uint8_t>(getr24(pixel));
            to[1] = static_cast<std::uint8_t>(getg24(pixel));
            to[2] = static_cast<std::uint8_t>(getb24(pixel));
            to[3] = 0xFF;
        }
    }
}

// Repeats the outermost pixels of `region`, already in `rgba` (rows of a page `pageWidth` wide from
// row `top`), `edge` times around it: each row's first and last pixel out to the sides, then the
// first and last rows, so widened, up and down, which fills the corners with the corner pixels.
void extrudeEdges(const AtlasRegion& region, int edge, std::vector<std::uint8_t>& rgba, int pageWidth,
                  int top) {
    if (edge <= 0) {
        return;
    }
    const auto at = [&](int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y - top) * static_cast<std::size_t>(pageWidth) +
                              static_cast<std::size_t>(x)) *
                                 4;
    };
    const int left = region.x;
    const int right = region.x + region.box.width - 1;
    for (int y = region.y; y < region.y + region.box.height; ++y) {
        for (int i = 1; i <= edge; ++i) {
            std::memcpy(at(left - i, y), at(left, y), 4);
            std::memcpy(at(right + i, y), at(right, y), 4);
        }
    }
    const auto rowBytes = static_cast<std::size_t>(region.box.width + 2 * edge) * 4;
    for (int i = 1; i <= edge; ++i) {
        std::memcpy(at(left - edge, region.y - i), at(left - edge, region.y), rowBytes);
        std::memcpy(at(left - edge, region.y + region.box.height - 1 + i),
                    at(left - edge, region.y + region.box.height - 1), rowBytes);
    }
}

} // namespace

AtlasExport::Atlas AtlasExport::make(LoadedFolder& folder, AnimationList& animations, const Options& options,
                                     const Progress& progress) {
    Atlas atlas;
    SpriteList& list = folder.getSprites();
    SpritePartList& catalogue = folder.getCatalogue();

    // The ids in file order, each once; the list finds the last record of an id.
    std::vector<std::int32_t> ids;
    std::set<std::int32_t> seen;
    std::vector<std::int32_t> inFileOrder;
    for (SpriteNode* node = list.getNewest(); node != nullptr; node = node->older()) {
        inFileOrder.push_back(node->getSprite().getId());
    }
    std::reverse(inFileOrder.begin(), inFileOrder.end());
    if (options.sprites) {
        for (const std::int32_t id : *options.sprites) {
            if (!list.contains(id)) {
                atlas.error =
                    folder.getFiles().sprites + " holds no sprite with the id " + std::to_string(id);
                return atlas;
            }
        }
        const std::set<std::int32_t> chosen(options.sprites->begin(), options.sprites->end());
        for (const std::int32_t id : inFileOrder) {
            if (chosen.contains(id) && seen.insert(id).second) {
                ids.push_back(id);
            }
        }
    } else {
        for (const std::int32_t id : inFileOrder) {
            if (seen.insert(id).second) {
                ids.push_back(id);
            }
        }
    }
    if (ids.empty()) {
        atlas.error = folder.getFiles().sprites + " holds no sprites";
        return atlas;
    }

    const Picture clear = clearFrame();
    if (clear == nullptr) {
        atlas.outOfMemory = true;
        return atlas;
    }
    const SpriteRender render(folder.getData(), clear.get());

    AtlasModel& model = atlas.model;
    model.pages.push_back({options.image, 0, 0});
    model.scale = options.scale;
    // Every frame is the program's screen, at the atlas's scale.
    const AtlasRect screen{0, 0, frameWidth * options.scale / 2, frameHeight * options.scale / 2};
    std::vector<AtlasRegion>& sources = model.regions;
    std::vector<AtlasFrame>& frames = model.frames;
    std::map<std::int32_t, std::size_t> sourceOf;
    const std::uint32_t stillMilliseconds = GifDelays::milliseconds({stillTicks}).front();
    for (const std::int32_t id : ids) {
        Sprite& sprite = list.findSprite(id);
        sprite.assemble(catalogue);
        sourceOf[id] = sources.size();
        // The root part's place, halved with the frame at scale 1.
        frames.push_back({"sprite " + std::to_string(id), sources.size(), stillMilliseconds, screen,
                          sprite.getPart(0)->getX() * options.scale / 2.0,
                          sprite.getPart(0)->getY() * options.scale / 2.0});
        AtlasRegion region;
        region.spriteId = id;
        sources.push_back(region);
    }

    // The swap is the program's own animation of sprite 1, so it comes with that sprite.
    std::vector<SwapAnimation::Picture> swapPictures;
    if (sourceOf.contains(1)) {
        // A copy: the frames pushed below may move `sources`.
        const AtlasRegion one = sources[sourceOf[1]];
        const AtlasFrame oneFrame = frames[sourceOf[1]];
        swapPictures = SwapAnimation::loop(list.findSprite(1), catalogue, render);
        if (swapPictures.empty()) {
            atlas.outOfMemory = true;
            return atlas;
        }
        const std::vector<std::uint32_t> durations =
            GifDelays::milliseconds(std::vector<std::uint32_t>(swapPictures.size(), swapTicks));
        model.animations.push_back({"swap", frames.size(), frames.size() + swapPictures.size() - 1});
        for (std::size_t i = 0; i < swapPictures.size(); ++i) {
            frames.push_back({"swap #" + std::to_string(i), sources.size(), durations[i], screen,
                              oneFrame.pivotX, oneFrame.pivotY});
            AtlasRegion picture = one;
            picture.swapPicture = static_cast<int>(i);
            sources.push_back(picture);
        }
    } else if (options.sprites) {
        atlas.notes.push_back("the part swap of sprite 1 is left out with sprite 1");
    }

    // Each animation's frames one after the other, each with the sprite's region of the atlas; the
    // last of two animations of one name is the one the program finds.
    for (std::size_t a = 0; a < static_cast<std::size_t>(animations.count()); ++a) {
        SpriteAnimation& animation = animations.at(a);
        const std::string name = animation.getName();
        if (name == "swap") {
            atlas.error = folder.getFiles().animations +
                          " names an animation 'swap', the name the atlas gives the program's part swap";
            return atlas;
        }
        if (animations.find(name) != &animation || animation.getFrameCount() == 0) {
            continue;
        }
        std::vector<std::uint32_t> ticks;
        std::string missing;
        for (std::size_t i = 0; i < animation.getFrameCount(); ++i) {
            if (!sourceOf.contains(animation.getFrameId(i))) {
                missing = "animation " + name + " shows sprite " + std::to_string(animation.getFrameId(i)) +
                          (list.contains(animation.getFrameId(i)) ? ", which --sprites leaves out"
                                                                  : ", which the sprite list does not hold");
                break;
            }
            // A frame of no duration is shown for one tick, as the player shows it.
            ticks.push_back(std::max<std::uint32_t>(1, AnimationList::durationOf(animation, i)));
        }
        if (!missing.empty()) {
            atlas.notes.push_back(missing + ": left out");
            continue;
        }
        const std::vector<std::uint32_t> durations = GifDelays::milliseconds(ticks);
        model.animations.push_back({name, frames.size(), frames.size() + ticks.size() - 1});
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const AtlasFrame shown = frames[sourceOf[animation.getFrameId(i)]];
            frames.push_back({name + " #" + std::to_string(i), sourceOf[animation.getFrameId(i)],
                              durations[i], screen, shown.pivotX, shown.pivotY});
        }
    }

    // Drawn twice, once to measure and once as the picture is written, so that no more than one
    // frame is held beside a band of the atlas, however many frames there are.
    const std::size_t total = 2 * sources.size();
    std::size_t done = 0;
    std::vector<AtlasPacking::Size> sizes;
    for (AtlasRegion& source : sources) {
        const Picture frame = drawRegion(source, list, render, swapPictures, options.scale);
        if (progress) {
            progress(++done, total);
        }
        if (frame == nullptr) {
            atlas.outOfMemory = true;
            return atlas;
        }
        source.box = options.trim ? drawnArea(frame.get()) : AtlasRect{0, 0, frame->w, frame->h};
        if (source.box.width <= 0 || source.box.height <= 0) {
            // A sprite that draws nothing is one transparent pixel, so that every frame has a region.
            source.box = AtlasRect{0, 0, 1, 1};
        }
        sizes.push_back({source.box.width, source.box.height});
    }
    AtlasPacking::Options packing;
    packing.padding = options.padding;
    packing.extrude = options.extrude;
    packing.largest = options.maxSize;
    packing.powerOfTwo = options.powerOfTwo;
    const AtlasPacking::Result packed = AtlasPacking::pack(sizes, packing);
    if (!packed.fitted) {
        const AtlasRegion& large = sources[packed.tooLarge];
        const AtlasFrame& shown = *std::find_if(frames.begin(), frames.end(), [&](const AtlasFrame& frame) {
            return frame.region == packed.tooLarge;
        });
        atlas.error = "frame \"" + shown.name + "\" is " + std::to_string(large.box.width) + "x" +
                      std::to_string(large.box.height) +
                      (options.padding > 0 || options.extrude > 0 ? " with its padding and edges" : "") +
                      ", more than a page of --max-size " + std::to_string(options.maxSize) +
                      (options.powerOfTwo ? " in powers of two" : "") + " holds: raise --max-size" +
                      (options.trim ? "" : ", or trim each frame (leave out --no-trim)");
        return atlas;
    }
    model.resolution = options.resolution;
    model.pages.clear();
    for (std::size_t i = 0; i < packed.pages.size(); ++i) {
        model.pages.push_back(
            {AtlasPage::pictureOf(options.image, i), packed.pages[i].width, packed.pages[i].height});
    }
    model.extrude = options.extrude;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sources[i].page = packed.places[i].page;
        sources[i].x = packed.places[i].x;
        sources[i].y = packed.places[i].y;
    }
    atlas.swapPictures = std::move(swapPictures);
    return atlas;
}

bool AtlasExport::writePng(const Atlas& atlas, std::size_t pageIndex, LoadedFolder& folder, StagedFile& file,
                           const Progress& progress, int bandRows) {
    const AtlasModel& model = atlas.model;
    const int edge = model.extrude;
    // The page's regions by the row their extruded edge starts on: each is drawn into the band it
    // starts in, and what reaches below that band is kept for the next, so that every region is
    // drawn once here.
    std::vector<std::size_t> order;
    std::size_t drawnBefore = 0;
    for (std::size_t i = 0; i < model.regions.size(); ++i) {
        if (model.regions[i].page == pageIndex) {
            order.push_back(i);
        } else if (model.regions[i].page < pageIndex) {
            ++drawnBefore;
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return model.regions[a].y < model.regions[b].y; });
    int tallest = 0;
    for (const std::size_t i : order) {
        tallest = std::max(tallest, model.regions[i].box.height + 2 * edge);
    }
    const AtlasPage& page = model.pages[pageIndex];
    const int band = std::max(1, std::min(bandRows, page.height));
    // Rows from the band's top: the band itself and what regions starting in it reach below it.
    const int windowRows = std::min(page.height, band + tallest);
    const std::size_t stride = static_cast<std::size_t>(page.width) * 4;
    std::vector<std::uint8_t> window;
    const Picture clear = clearFrame();
    try {
        window.assign(stride * static_cast<std::size_t>(windowRows), 0);
    } catch (const std::bad_alloc&) {
    }
    if (clear == nullptr || window.empty()) {
        file.fail("not enough memory to draw the atlas");
        return false;
    }
    const SpriteRender render(folder.getData(), clear.get());
    const std::size_t total = 2 * model.regions.size();
    std::size_t next = 0;
    const auto rowAt = [&](int y) -> const std::uint8_t* {
        const int top = y - y % band;
        if (y == top) {
            if (top > 0) {
                // What reaches below the band written last moves up to the window's top, and the
                // rows after it are cleared for this band's regions.
                const auto written = static_cast<std::size_t>(band) * stride;
                std::memmove(window.data(), window.data() + written, window.size() - written);
                std::memset(window.data() + window.size() - written, 0, written);
            }
            for (; next < order.size() && model.regions[order[next]].y - edge < top + band; ++next) {
                const AtlasRegion& region = model.regions[order[next]];
                const Picture frame =
                    drawRegion(region, folder.getSprites(), render, atlas.swapPictures, model.scale);
                if (frame == nullptr) {
                    file.fail("not enough memory to draw the atlas");
                    return nullptr;
                }
                copyInto(frame.get(), region, window, page.width, top);
                extrudeEdges(region, edge, window, page.width, top);
                if (progress) {
                    progress(model.regions.size() + drawnBefore + next + 1, total);
                }
            }
        }
        return window.data() + static_cast<std::size_t>(y - top) * stride;
    };
    return encodeStagedPng(file, page.width, page.height, PNG_COLOR_TYPE_RGBA, rowAt);
}

} // namespace partsprite
