#include "tool/AtlasExport.h"

#include "data/StagedFile.h"
#include "platform/BitmapDeleter.h"
#include "tool/AtlasPacking.h"
#include "tool/GifDelays.h"
#include "tool/StagedPngWriter.h"
#include "tool/SwapAnimation.h"

#include <allegro.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_set>

namespace partsprite {

namespace {

constexpr int depth = Figure::depth;
// The program's swap shows each picture for 21 ticks of its 60 Hz timer.
constexpr std::uint32_t swapTicks = 21;
// Frames that belong to no animation hold for one swap period, the only frame time the program has.
constexpr std::uint32_t stillTicks = swapTicks;
// No frame is drawn larger than an atlas's side: a figure whose parts lie far apart would
// otherwise ask for a picture of gigabytes, and could not be stored whole anyway.
constexpr int largestFrame = AtlasPacking::largestSide;
// The parts the program's swap trades in sprite 1.
constexpr std::int32_t swapSprite = 1;
constexpr std::int32_t standingPart = 1;
constexpr std::int32_t swappedPart = 5;
const char* const swapName = "swap";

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

// Division rounding down and up, for negative figure coordinates too.
int floorHalf(int v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}
int ceilHalf(int v) {
    return -floorHalf(-v);
}

// `box` of figure space in the pixels of the atlas's scale: at scale 1 every pixel of the scale
// is the figure's pixel of even coordinates at twice its place (so frames of one animation keep
// the same pixels of their figures and stay aligned), and a box grows to the whole pixels it
// touches.
AtlasRect atScale(Figure::Box box, int scale) {
    if (scale == 2) {
        return {box.x, box.y, box.width, box.height};
    }
    const int left = floorHalf(box.x);
    const int top = floorHalf(box.y);
    return {left, top, ceilHalf(box.x + box.width) - left, ceilHalf(box.y + box.height) - top};
}

// The figure's bounds, or for a figure that draws nothing a pixel at its root, so that every
// frame has a place and an animation's frames a union that holds them.
Figure::Box extentOf(const Figure& figure) {
    const Figure::Box bounds = figure.bounds();
    return bounds.empty() ? Figure::Box{0, 0, 2, 2} : bounds;
}

// `area` (in the pixels of `scale`) of `figure`, drawn over the mask colour; null when memory ran out.
Picture drawArea(const Figure& figure, AtlasRect area, int scale) {
    const int step = 2 / scale;
    Picture full(create_bitmap_ex(depth, area.width * step, area.height * step));
    if (full == nullptr) {
        return full;
    }
    // The sprites are drawn exactly as the program draws them, with the mask colour wherever its
    // background would show; the parts are still cut from the datafile as it is, entry 0 too.
    clear_to_color(full.get(), MASK_COLOR_24);
    figure.draw(full.get(), area.x * step, area.y * step);
    return scale == 1 ? halved(full.get()) : std::move(full);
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

// The figure a region shows.
Figure figureOf(const AtlasRegion& region, const AtlasExport::Atlas& atlas, const DATAFILE* sheets) {
    if (region.variant >= 0) {
        VariantFigures& variant = *atlas.variants[static_cast<std::size_t>(region.variant)];
        return variant.figureOf(region.swapPicture >= 0
                                    ? atlas.swapSprites[static_cast<std::size_t>(region.swapPicture)]
                                    : *atlas.sprites.at(region.spriteId),
                                sheets);
    }
    if (region.swapPicture >= 0) {
        return atlas.swapFigures[static_cast<std::size_t>(region.swapPicture)];
    }
    return Figure::of(*atlas.sprites.at(region.spriteId), sheets);
}

// Whether two figures draw the same pictures at the same places, so that a variant that changes
// nothing of a sprite stores no picture of its own, and is not even drawn to find that out.
bool sameFigure(const Figure& a, const Figure& b) {
    return std::equal(a.pieces().begin(), a.pieces().end(), b.pieces().begin(), b.pieces().end(),
                      [](const Figure::Piece& p, const Figure::Piece& q) {
                          return p.sheet == q.sheet && p.cell.x == q.cell.x && p.cell.y == q.cell.y &&
                                 p.cell.width == q.cell.width && p.cell.height == q.cell.height &&
                                 p.x == q.x && p.y == q.y;
                      });
}

// A hash of the pixels of `area` of `picture`, so that pictures that may be alike are found without
// keeping them; those of equal hashes are then compared pixel by pixel.
std::uint64_t pixelHash(BITMAP* picture, AtlasRect area) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const unsigned char* row = picture->line[y] + 3 * area.x;
        for (std::size_t i = 0; i < static_cast<std::size_t>(area.width) * 3; ++i) {
            hash = (hash ^ row[i]) * 0x100000001b3u;
        }
    }
    return hash;
}

// Copies `picture`, the region's box drawn, into `rgba`, rows of an atlas `atlasWidth` wide from row `top`.
void copyInto(BITMAP* picture, const AtlasRegion& source, std::vector<std::uint8_t>& rgba, int atlasWidth,
              int top) {
    for (int y = 0; y < source.box.height; ++y) {
        std::uint8_t* to = rgba.data() + (static_cast<std::size_t>(source.y - top + y) *
                                              static_cast<std::size_t>(atlasWidth) +
                                          static_cast<std::size_t>(source.x)) *
                                             4;
        for (int x = 0; x < source.box.width; ++x, to += 4) {
            const std::uint32_t c = pixelAt(picture, x, y);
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

// Why the program's swap cannot be played on `shown` (sprite 1, assembled) with `catalogue`: a part
// it brings in that the catalogue lacks, which the program would replace by the default part after
// a pause at every swap. Empty when it can.
std::string swapLack(const Sprite& shown, const SpritePartList& catalogue) {
    const std::int32_t* ids = shown.getPartIds();
    const std::int32_t* end = ids + std::min(shown.getPartCount(), Sprite::maxParts);
    const auto holds = [&](std::int32_t id) { return std::find(ids, end, id) != end; };
    // Part 5 is what the swap is about; part 1 comes in only where the sprite holds part 5 alone.
    for (const std::int32_t id : {swappedPart, standingPart}) {
        if ((id == swappedPart || (holds(swappedPart) && !holds(standingPart))) && !holds(id) &&
            catalogue.find(id) == nullptr) {
            return "it brings in part " + std::to_string(id) + ", which the catalogue lacks";
        }
    }
    return {};
}

std::string sizeText(const AtlasRect& box) {
    return std::to_string(box.width) + "x" + std::to_string(box.height);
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

AtlasExport::Atlas AtlasExport::make(LoadedFolder& folder, const AnimationList& animations,
                                     const Options& options, const Progress& progress) {
    Atlas atlas;
    SpriteList& list = folder.getSprites();
    SpritePartList& catalogue = folder.getCatalogue();
    const DATAFILE* sheets = folder.getData();

    // One walk of the list: the ids in file order, each once, and the sprite every lookup of an
    // id finds, the newest record of it. A lookup walks the whole list, so one per sprite would
    // make the export's time grow with the square of the sprites.
    std::unordered_map<std::int32_t, Sprite*> found;
    std::vector<std::int32_t> inFileOrder;
    for (SpriteNode* node = list.getNewest(); node != nullptr; node = node->older()) {
        Sprite& sprite = node->getSprite();
        found.emplace(sprite.getId(), &sprite);
        inFileOrder.push_back(sprite.getId());
    }
    std::reverse(inFileOrder.begin(), inFileOrder.end());
    std::unordered_set<std::int32_t> chosen;
    if (options.sprites) {
        for (const std::int32_t id : *options.sprites) {
            if (!found.contains(id)) {
                atlas.error =
                    folder.getFiles().sprites + " holds no sprite with the id " + std::to_string(id);
                return atlas;
            }
            chosen.insert(id);
        }
    }
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : inFileOrder) {
        if ((!options.sprites || chosen.contains(id)) && atlas.sprites.emplace(id, found.at(id)).second) {
            ids.push_back(id);
        }
    }
    if (ids.empty()) {
        atlas.error = folder.getFiles().sprites + " holds no sprites";
        return atlas;
    }

    AtlasModel& model = atlas.model;
    model.pages.push_back({options.image, 0, 0});
    model.scale = options.scale;
    const int scale = options.scale;
    // The pivot of frames whose untrimmed frame is `bounds` of figure space: --pivot over the
    // author's own, the feet without either; at scale 1 halved with the figure.
    const auto pivotOver = [&](const std::optional<Pivot>& own, Figure::Box bounds) {
        const Pivot pivot = options.pivot.value_or(own.value_or(Pivot{}));
        return std::pair{pivot.pointX(bounds.x, bounds.width) * scale / 2.0,
                         pivot.pointY(bounds.y, bounds.height) * scale / 2.0};
    };
    // The pictures the regions draw: the sprites in `ids` order, then the swap's.
    std::vector<Figure::Box> extents;
    extents.reserve(ids.size());
    std::unordered_map<std::int32_t, std::size_t> pictureOf;
    std::vector<AtlasFrame>& frames = model.frames;
    std::vector<std::size_t> framePicture;
    const std::uint32_t stillMilliseconds = GifDelays::milliseconds({stillTicks}).front();
    for (const std::int32_t id : ids) {
        Sprite& sprite = *atlas.sprites.at(id);
        sprite.assemble(catalogue);
        const Figure::Box extent = extentOf(Figure::of(sprite, sheets));
        pictureOf[id] = extents.size();
        const auto [pivotX, pivotY] =
            pivotOver(options.spritePivot ? options.spritePivot(id) : std::nullopt, extent);
        frames.push_back({"sprite " + std::to_string(id),
                          0,
                          stillMilliseconds,
                          atScale(extent, scale),
                          pivotX,
                          pivotY,
                          {}});
        framePicture.push_back(extents.size());
        extents.push_back(extent);
    }
    const auto animationPivot = [&](const std::string& name) {
        return options.animationPivot ? options.animationPivot(name) : std::nullopt;
    };

    // The swap is the program's own animation of sprite 1, so it comes with that sprite, when the
    // catalogue holds what it swaps.
    const std::size_t firstSwapPicture = extents.size();
    if (pictureOf.contains(swapSprite) && options.swap) {
        const Sprite& one = *atlas.sprites.at(swapSprite);
        if (const std::string lack = swapLack(one, catalogue); !lack.empty()) {
            atlas.notes.push_back("the program's part swap of sprite 1 is left out: " + lack +
                                  " (--no-swap leaves it out without a word)");
        } else {
            atlas.swapFigures = SwapAnimation::figures(one, catalogue, sheets);
            Figure::Box all;
            for (const Figure& figure : atlas.swapFigures) {
                extents.push_back(extentOf(figure));
                all = Figure::Box::unite(all, extents.back());
            }
            const std::vector<std::uint32_t> durations =
                GifDelays::milliseconds(std::vector<std::uint32_t>(atlas.swapFigures.size(), swapTicks));
            const auto [pivotX, pivotY] = pivotOver(animationPivot(swapName), all);
            model.animations.push_back(
                {swapName, frames.size(), frames.size() + atlas.swapFigures.size() - 1});
            for (std::size_t i = 0; i < atlas.swapFigures.size(); ++i) {
                frames.push_back({AtlasAnimation::frameName(swapName, i),
                                  0,
                                  durations[i],
                                  atScale(all, scale),
                                  pivotX,
                                  pivotY,
                                  {}});
                framePicture.push_back(firstSwapPicture + i);
            }
        }
    } else if (options.sprites && options.swap && found.contains(swapSprite)) {
        atlas.notes.push_back("the part swap of sprite 1 is left out with sprite 1");
    }

    // Each animation's frames one after the other, each with the sprite's picture; the last of two
    // animations of one name is the one the program finds.
    for (std::size_t a = 0; a < static_cast<std::size_t>(animations.count()); ++a) {
        const Animation& animation = animations.at(a);
        const std::string& name = animation.name;
        // Reserved whether or not the swap is in this atlas, as the check reserves it, so that a
        // game's code that plays "swap" means one thing in every export.
        if (name == swapName) {
            atlas.error = folder.getFiles().animations +
                          " names an animation 'swap', the name the atlas gives the program's part swap";
            return atlas;
        }
        if (animations.find(name) != &animation || animation.frames.empty()) {
            continue;
        }
        std::vector<std::uint32_t> ticks;
        std::string missing;
        Figure::Box all;
        for (const AnimationFrame& frame : animation.frames) {
            const std::int32_t id = frame.spriteId;
            const auto picture = pictureOf.find(id);
            if (picture == pictureOf.end()) {
                missing = "animation " + name + " shows sprite " + std::to_string(id) +
                          (found.contains(id) ? ", which --sprites leaves out"
                                              : ", which the sprite list does not hold");
                break;
            }
            all = Figure::Box::unite(all, extents[picture->second]);
            // A frame of no duration is shown for one tick, as the player shows it.
            ticks.push_back(std::max<std::uint32_t>(1, frame.ticks));
        }
        if (!missing.empty()) {
            atlas.notes.push_back(missing + ": left out");
            continue;
        }
        const std::vector<std::uint32_t> durations = GifDelays::milliseconds(ticks);
        const auto [pivotX, pivotY] = pivotOver(animationPivot(name), all);
        // The frames in file order, each once, and the direction: the turn is the layouts' to give,
        // whether as a list of frames in the order shown or as the direction for the loader.
        model.animations.push_back(
            {name, frames.size(), frames.size() + ticks.size() - 1, animation.playedDirection()});
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            frames.push_back({AtlasAnimation::frameName(name, i),
                              0,
                              durations[i],
                              atScale(all, scale),
                              pivotX,
                              pivotY,
                              {}});
            framePicture.push_back(pictureOf[animation.frames[i].spriteId]);
        }
    }

    // Each variant's frames after all the plain ones, named after them, each with a picture of
    // its own of every plain picture: a variant's skin may change a sprite's bounds, and its
    // mirror flips them, so its animations have bounds and pivots of their own. A picture that
    // draws what its plain picture draws is that picture (`same`), and its frames share its region.
    const std::size_t firstVariantPicture = extents.size();
    const std::size_t plainFrames = frames.size();
    const std::size_t plainAnimations = model.animations.size();
    // A variant's picture: the plain picture it dresses, and the variant.
    std::vector<std::pair<std::size_t, std::size_t>> variantPicture;
    std::vector<std::size_t> same(firstVariantPicture);
    std::iota(same.begin(), same.end(), std::size_t{0});
    const auto plainFigure = [&](std::size_t p) {
        return p < firstSwapPicture ? Figure::of(*atlas.sprites.at(ids[p]), sheets)
                                    : atlas.swapFigures[p - firstSwapPicture];
    };
    const auto variantFigure = [&](std::size_t p, std::size_t v) {
        VariantFigures& variant = *atlas.variants[v];
        return p < firstSwapPicture ? variant.figureOf(*atlas.sprites.at(ids[p]), sheets)
                                    : variant.figureOf(atlas.swapSprites[p - firstSwapPicture], sheets);
    };
    std::vector<bool> animated(options.variants.empty() ? 0 : plainFrames, false);
    for (std::size_t a = 0; a < plainAnimations && !animated.empty(); ++a) {
        std::fill(animated.begin() + static_cast<std::ptrdiff_t>(model.animations[a].from),
                  animated.begin() + static_cast<std::ptrdiff_t>(model.animations[a].to) + 1, true);
    }
    if (!options.variants.empty() && !atlas.swapFigures.empty()) {
        atlas.swapSprites = SwapAnimation::sprites(*atlas.sprites.at(swapSprite), catalogue);
    }
    for (std::size_t v = 0; v < options.variants.size(); ++v) {
        const VariantFigures& variant =
            *atlas.variants.emplace_back(std::make_unique<VariantFigures>(options.variants[v], catalogue));
        const std::string variantName = variant.variant().name();
        const bool mirrors = variant.variant().mirrors();
        model.variants.push_back(variantName);
        const std::size_t first = extents.size();
        for (std::size_t p = 0; p < firstVariantPicture; ++p) {
            const Figure figure = variantFigure(p, v);
            extents.push_back(extentOf(figure));
            variantPicture.emplace_back(p, v);
            same.push_back(sameFigure(figure, plainFigure(p)) ? p : same.size());
        }
        // The pivot chosen for the plain frames, on the other side of the root when mirrored, so
        // that it stands where it stood on the figure.
        const auto variantPivot = [&](const std::optional<Pivot>& own, Figure::Box bounds) {
            Pivot pivot = options.pivot.value_or(own.value_or(Pivot{}));
            pivot = mirrors ? pivot.mirrored() : pivot;
            return std::pair{pivot.pointX(bounds.x, bounds.width) * scale / 2.0,
                             pivot.pointY(bounds.y, bounds.height) * scale / 2.0};
        };
        for (std::size_t f = 0; f < plainFrames; ++f) {
            if (animated[f]) {
                continue;
            }
            const std::size_t picture = first + framePicture[f];
            const Figure::Box extent = extents[picture];
            const std::int32_t id = ids[framePicture[f]];
            const auto [pivotX, pivotY] =
                variantPivot(options.spritePivot ? options.spritePivot(id) : std::nullopt, extent);
            const AtlasFrame plain = frames[f];
            frames.push_back({plain.name + "/" + variantName, 0, plain.milliseconds, atScale(extent, scale),
                              pivotX, pivotY, variantName});
            framePicture.push_back(picture);
        }
        for (std::size_t a = 0; a < plainAnimations; ++a) {
            const AtlasAnimation plain = model.animations[a];
            Figure::Box all;
            for (std::size_t f = plain.from; f <= plain.to; ++f) {
                all = Figure::Box::unite(all, extents[first + framePicture[f]]);
            }
            const std::string name = plain.name + "/" + variantName;
            const auto [pivotX, pivotY] = variantPivot(animationPivot(plain.name), all);
            model.animations.push_back(
                {name, frames.size(), frames.size() + (plain.to - plain.from), plain.direction});
            for (std::size_t f = plain.from; f <= plain.to; ++f) {
                const AtlasFrame shown = frames[f];
                frames.push_back({AtlasAnimation::frameName(name, f - plain.from), 0, shown.milliseconds,
                                  atScale(all, scale), pivotX, pivotY, variantName});
                framePicture.push_back(first + framePicture[f]);
            }
        }
    }
    // A game picks an animation by its name: an animation of the file named as a variant of
    // another would be two of one name.
    if (!options.variants.empty()) {
        std::set<std::string> names;
        for (const AtlasAnimation& animation : model.animations) {
            if (!names.insert(animation.name).second) {
                atlas.error = folder.getFiles().animations + " names an animation '" + animation.name +
                              "', the name the atlas gives an animation in a variant";
                return atlas;
            }
        }
    }

    // What names a picture in the messages.
    const auto pictureName = [&](std::size_t picture) {
        if (picture >= firstVariantPicture) {
            const auto [plain, v] = variantPicture[picture - firstVariantPicture];
            return (plain < firstSwapPicture ? "sprite " + std::to_string(ids[plain])
                                             : "picture " + std::to_string(plain - firstSwapPicture) +
                                                   " of the part swap of sprite 1") +
                   " in the variant " + model.variants[v];
        }
        return picture < firstSwapPicture ? "sprite " + std::to_string(ids[picture])
                                          : "picture " + std::to_string(picture - firstSwapPicture) +
                                                " of the part swap of sprite 1";
    };
    for (std::size_t p = 0; p < extents.size(); ++p) {
        const AtlasRect area = atScale(extents[p], scale);
        if (area.width > largestFrame || area.height > largestFrame) {
            atlas.error = pictureName(p) + " spans " + sizeText(area) + " pixels at scale " +
                          std::to_string(scale) + ", more than the " + std::to_string(largestFrame) +
                          " of an atlas's side: its parts lie too far apart to be drawn whole";
            return atlas;
        }
    }
    // Trimmed, each picture is drawn once here to find what it draws, so that no more than one
    // frame is held beside a band of the atlas as it is written, however many frames there are.
    std::vector<AtlasRect> drawn(options.trim ? extents.size() : 0);
    // With variants, the hash of what each plain picture draws, which a variant's picture of it
    // that draws the same pixels matches.
    std::vector<std::uint64_t> hashes(options.variants.empty() ? 0 : drawn.size());
    for (std::size_t p = 0; p < drawn.size(); ++p) {
        if (same[p] != p) {
            drawn[p] = drawn[same[p]];
            continue;
        }
        const AtlasRect area = atScale(extents[p], scale);
        const std::size_t plain = p < firstVariantPicture ? p : variantPicture[p - firstVariantPicture].first;
        const Picture picture = drawArea(
            p < firstVariantPicture ? plainFigure(p)
                                    : variantFigure(plain, variantPicture[p - firstVariantPicture].second),
            area, scale);
        if (progress) {
            progress(p + 1, 2 * drawn.size());
        }
        if (picture == nullptr) {
            atlas.outOfMemory = true;
            return atlas;
        }
        const AtlasRect inPicture = drawnArea(picture.get());
        // A picture that draws nothing is one transparent pixel, so that every frame has a region.
        drawn[p] = inPicture.width > 0 ? AtlasRect{area.x + inPicture.x, area.y + inPicture.y,
                                                   inPicture.width, inPicture.height}
                                       : AtlasRect{area.x, area.y, 1, 1};
        if (hashes.empty() || inPicture.width <= 0) {
            continue;
        }
        hashes[p] = pixelHash(picture.get(), inPicture);
        // Drawn alike only where the plain picture keeps the same pixels at the same place: it is
        // drawn again to be sure, which only a variant that changes no pixel of it costs.
        if (p >= firstVariantPicture && drawn[p] == drawn[plain] && hashes[p] == hashes[plain]) {
            const AtlasRect plainArea = atScale(extents[plain], scale);
            const Picture before = drawArea(plainFigure(plain), plainArea, scale);
            if (before == nullptr) {
                atlas.outOfMemory = true;
                return atlas;
            }
            const AtlasRect there{drawn[plain].x - plainArea.x, drawn[plain].y - plainArea.y,
                                  drawn[plain].width, drawn[plain].height};
            const AtlasRect here{drawn[p].x - area.x, drawn[p].y - area.y, drawn[p].width, drawn[p].height};
            bool alike = true;
            for (int y = 0; y < there.height && alike; ++y) {
                alike = std::memcmp(before->line[there.y + y] + 3 * there.x,
                                    picture->line[here.y + y] + 3 * here.x,
                                    static_cast<std::size_t>(there.width) * 3) == 0;
            }
            if (alike) {
                same[p] = plain;
            }
        }
    }
    // A region is a picture and the box of it kept, stored once for every frame that shows them:
    // trimmed, a sprite's frames all keep what it draws; untrimmed, each keeps its whole frame,
    // which differs between a sprite alone and in an animation.
    std::vector<AtlasRegion>& sources = model.regions;
    std::map<std::tuple<std::size_t, int, int, int, int>, std::size_t> regionOf;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::size_t picture = same[framePicture[f]];
        const AtlasRect box = options.trim ? drawn[picture] : frames[f].source;
        const auto [at, added] =
            regionOf.emplace(std::tuple{picture, box.x, box.y, box.width, box.height}, sources.size());
        frames[f].region = at->second;
        if (!added) {
            continue;
        }
        if (box.width > largestFrame || box.height > largestFrame) {
            atlas.error = "frame " + frames[f].name + " spans " + sizeText(box) +
                          " pixels untrimmed at scale " + std::to_string(scale) + ", more than the " +
                          std::to_string(largestFrame) +
                          " of an atlas's side: trim the frames (leave out --no-trim)";
            return atlas;
        }
        AtlasRegion region;
        const std::size_t plain =
            picture < firstVariantPicture ? picture : variantPicture[picture - firstVariantPicture].first;
        region.spriteId = plain < firstSwapPicture ? ids[plain] : swapSprite;
        region.swapPicture = plain < firstSwapPicture ? -1 : static_cast<int>(plain - firstSwapPicture);
        region.variant = picture < firstVariantPicture
                             ? -1
                             : static_cast<int>(variantPicture[picture - firstVariantPicture].second);
        region.box = box;
        sources.push_back(region);
    }
    std::vector<AtlasPacking::Size> sizes;
    for (const AtlasRegion& source : sources) {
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
    try {
        window.assign(stride * static_cast<std::size_t>(windowRows), 0);
    } catch (const std::bad_alloc&) {
    }
    if (window.empty()) {
        file.fail("not enough memory to draw the atlas");
        return false;
    }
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
                    drawArea(figureOf(region, atlas, folder.getData()), region.box, model.scale);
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
