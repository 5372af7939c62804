#include "tool/AtlasExport.h"

#include "data/StagedFile.h"
#include "platform/BitmapDeleter.h"
#include "tool/AtlasPacking.h"
#include "tool/GifDelays.h"
#include "tool/SpriteRender.h"
#include "tool/StagedPngWriter.h"
#include "tool/SwapAnimation.h"

#include <allegro.h>
#include <nlohmann/json.hpp>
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

using Region = AtlasExport::Region;

struct Frame {
    std::string name;
    std::size_t source = 0;
    std::uint32_t milliseconds = 0;
};

struct Tag {
    std::string name;
    std::size_t from = 0;
    std::size_t to = 0;
};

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
Picture drawRegion(const Region& source, SpriteList& list, const SpriteRender& render,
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

// The smallest area holding every pixel that is not the mask colour; empty when there is none.
SpriteRender::Area drawnArea(BITMAP* picture) {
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
    return SpriteRender::Area{left, top, right - left + 1, bottom - top + 1};
}

// Copies the drawn area of `picture` into `rgba`, rows of an atlas `atlasWidth` wide from row `top`.
void copyInto(BITMAP* picture, const Region& source, std::vector<std::uint8_t>& rgba, int atlasWidth,
              int top) {
    for (int y = 0; y < source.area.height; ++y) {
        std::uint8_t* to = rgba.data() + (static_cast<std::size_t>(source.place.y - top + y) *
                                              static_cast<std::size_t>(atlasWidth) +
                                          static_cast<std::size_t>(source.place.x)) *
                                             4;
        for (int x = 0; x < source.area.width; ++x, to += 4) {
            const std::uint32_t c = pixelAt(picture, source.area.x + x, source.area.y + y);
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

nlohmann::ordered_json rectangle(int x, int y, int w, int h) {
    return {{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// One line per frame and per animation, each dumped as soon as it is made: a tree of the whole
// description would cost more memory than the atlas for many thousand frames.
std::string describe(const std::vector<Frame>& frames, const std::vector<Region>& sources,
                     const std::vector<Tag>& tags, const AtlasExport::Options& options, int width,
                     int height) {
    using Json = nlohmann::ordered_json;
    const int sourceWidth = frameWidth * options.scale / 2;
    const int sourceHeight = frameHeight * options.scale / 2;
    std::string text;
    // About what a frame's line takes, so that the text is not copied as it grows.
    text.reserve(320 * frames.size() + 4096);
    text += "{\n\"frames\": {";
    const char* separator = "\n\t";
    for (const Frame& frame : frames) {
        const Region& source = sources[frame.source];
        // The fraction of the frame is the same at either scale: the halved frame halves the
        // root's place too.
        const Json pivot = {{"x", static_cast<double>(source.rootX) / frameWidth},
                            {"y", static_cast<double>(source.rootY) / frameHeight}};
        const SpriteRender::Area& area = source.area;
        const Json entry = {{"frame", rectangle(source.place.x, source.place.y, area.width, area.height)},
                            {"rotated", false},
                            {"trimmed", area.x != 0 || area.y != 0 || area.width != sourceWidth ||
                                            area.height != sourceHeight},
                            {"spriteSourceSize", rectangle(area.x, area.y, area.width, area.height)},
                            {"sourceSize", {{"w", sourceWidth}, {"h", sourceHeight}}},
                            {"pivot", pivot},
                            // The same point under the name some loaders read instead.
                            {"anchor", pivot},
                            {"duration", frame.milliseconds}};
        text += separator + Json(frame.name).dump() + ": " + entry.dump();
        separator = ",\n\t";
    }
    text += "\n},\n\"animations\": {";
    separator = "\n\t";
    Json frameTags = Json::array();
    for (const Tag& tag : tags) {
        Json names = Json::array();
        for (std::size_t i = tag.from; i <= tag.to; ++i) {
            names.push_back(frames[i].name);
        }
        text += separator + Json(tag.name).dump() + ": " + names.dump();
        separator = ",\n\t";
        frameTags.push_back(
            {{"name", tag.name}, {"from", tag.from}, {"to", tag.to}, {"direction", "forward"}});
    }
    const Json meta = {{"app", "partsprite-tool"},
                       {"version", PARTSPRITE_VERSION},
                       {"image", options.image},
                       {"format", "RGBA8888"},
                       {"size", {{"w", width}, {"h", height}}},
                       {"scale", std::to_string(options.scale)},
                       {"frameTags", frameTags}};
    text += "\n},\n\"meta\": " + meta.dump() + "\n}\n";
    return text;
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

    std::vector<Region> sources;
    std::map<std::int32_t, std::size_t> sourceOf;
    std::vector<Frame> frames;
    std::vector<Tag> tags;
    const std::uint32_t stillMilliseconds = GifDelays::milliseconds({stillTicks}).front();
    for (const std::int32_t id : ids) {
        Sprite& sprite = list.findSprite(id);
        sprite.assemble(catalogue);
        sourceOf[id] = sources.size();
        frames.push_back({"sprite " + std::to_string(id), sources.size(), stillMilliseconds});
        sources.push_back({id, -1, sprite.getPart(0)->getX(), sprite.getPart(0)->getY(), {}, {}});
    }

    // The swap is the program's own animation of sprite 1, so it comes with that sprite.
    std::vector<SwapAnimation::Picture> swapPictures;
    if (sourceOf.contains(1)) {
        // A copy: the frames pushed below may move `sources`.
        const Region one = sources[sourceOf[1]];
        swapPictures = SwapAnimation::loop(list.findSprite(1), catalogue, render);
        if (swapPictures.empty()) {
            atlas.outOfMemory = true;
            return atlas;
        }
        const std::vector<std::uint32_t> durations =
            GifDelays::milliseconds(std::vector<std::uint32_t>(swapPictures.size(), swapTicks));
        tags.push_back({"swap", frames.size(), frames.size() + swapPictures.size() - 1});
        for (std::size_t i = 0; i < swapPictures.size(); ++i) {
            frames.push_back({"swap #" + std::to_string(i), sources.size(), durations[i]});
            sources.push_back({1, static_cast<int>(i), one.rootX, one.rootY, {}, {}});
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
        tags.push_back({name, frames.size(), frames.size() + ticks.size() - 1});
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            frames.push_back(
                {name + " #" + std::to_string(i), sourceOf[animation.getFrameId(i)], durations[i]});
        }
    }

    // Drawn twice, once to measure and once as the picture is written, so that no more than one
    // frame is held beside a band of the atlas, however many frames there are.
    const std::size_t total = 2 * sources.size();
    std::size_t done = 0;
    std::vector<AtlasPacking::Size> sizes;
    for (Region& source : sources) {
        const Picture frame = drawRegion(source, list, render, swapPictures, options.scale);
        if (progress) {
            progress(++done, total);
        }
        if (frame == nullptr) {
            atlas.outOfMemory = true;
            return atlas;
        }
        source.area = options.trim ? drawnArea(frame.get()) : SpriteRender::Area{0, 0, frame->w, frame->h};
        if (source.area.empty()) {
            // A sprite that draws nothing is one transparent pixel, so that every frame has a region.
            source.area = SpriteRender::Area{0, 0, 1, 1};
        }
        sizes.push_back({source.area.width, source.area.height});
    }
    const AtlasPacking::Result packed = AtlasPacking::pack(sizes, options.padding);
    if (!packed.fitted) {
        atlas.error = "only " + std::to_string(packed.fitting) + " of the " + std::to_string(sizes.size()) +
                      " pictures fit in a " + std::to_string(AtlasPacking::largestSide) + "x" +
                      std::to_string(AtlasPacking::largestSide) +
                      " atlas: choose fewer sprites (--sprites), a smaller scale or padding, or trim";
        return atlas;
    }
    atlas.width = packed.width;
    atlas.height = packed.height;
    atlas.scale = options.scale;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sources[i].place = packed.places[i];
    }
    atlas.json = describe(frames, sources, tags, options, atlas.width, atlas.height);
    atlas.regions = std::move(sources);
    atlas.swapPictures = std::move(swapPictures);
    return atlas;
}

bool AtlasExport::writePng(const Atlas& atlas, LoadedFolder& folder, StagedFile& file,
                           const Progress& progress, int bandRows) {
    // The regions by the row they start on: each is drawn into the band it starts in, and what
    // reaches below that band is kept for the next, so that every region is drawn once here.
    std::vector<std::size_t> order(atlas.regions.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return atlas.regions[a].place.y < atlas.regions[b].place.y;
    });
    int tallest = 0;
    for (const Region& region : atlas.regions) {
        tallest = std::max(tallest, region.area.height);
    }
    const int band = std::max(1, std::min(bandRows, atlas.height));
    // Rows from the band's top: the band itself and what regions starting in it reach below it.
    const int windowRows = std::min(atlas.height, band + tallest);
    const std::size_t stride = static_cast<std::size_t>(atlas.width) * 4;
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
    const std::size_t total = 2 * atlas.regions.size();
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
            for (; next < order.size() && atlas.regions[order[next]].place.y < top + band; ++next) {
                const Region& region = atlas.regions[order[next]];
                const Picture frame =
                    drawRegion(region, folder.getSprites(), render, atlas.swapPictures, atlas.scale);
                if (frame == nullptr) {
                    file.fail("not enough memory to draw the atlas");
                    return nullptr;
                }
                copyInto(frame.get(), region, window, atlas.width, top);
                if (progress) {
                    progress(atlas.regions.size() + next + 1, total);
                }
            }
        }
        return window.data() + static_cast<std::size_t>(y - top) * stride;
    };
    return encodeStagedPng(file, atlas.width, atlas.height, PNG_COLOR_TYPE_RGBA, rowAt);
}

} // namespace partsprite
