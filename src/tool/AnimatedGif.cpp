#include "tool/AnimatedGif.h"

#include "data/StagedFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace partsprite {

namespace {

constexpr std::size_t mostColours = 256;
// A GIF's delay is 16 bits of hundredths; a longer one takes the picture again.
constexpr std::uint32_t longestDelay = 65535;

using Colour = std::uint32_t; // 0xRRGGBB

Colour colourAt(BITMAP* picture, int x, int y) {
    const int c = getpixel(picture, x, y);
    return (static_cast<Colour>(getr24(c)) << 16) | (static_cast<Colour>(getg24(c)) << 8) |
           static_cast<Colour>(getb24(c));
}

GifColorType gifColour(Colour c) {
    return GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>((c >> 8) & 0xff),
                        static_cast<GifByteType>(c & 0xff)};
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// The colours of a colour table in the order they were added, at most 256.
class Palette {
public:
    // The index of `c`, or -1 when the table lacks it.
    int find(Colour c) const {
        const auto place = places.find(c);
        return place == places.end() ? -1 : place->second;
    }
    // The index of `c`, added when new; -1 when it is new and the table is full.
    int add(Colour c) {
        const int found = find(c);
        if (found >= 0 || colours.size() == mostColours) {
            return found;
        }
        places.emplace(c, static_cast<int>(colours.size()));
        colours.push_back(c);
        return static_cast<int>(colours.size()) - 1;
    }
    std::size_t size() const { return colours.size(); }
    Colour operator[](std::size_t entry) const { return colours[entry]; }
    const std::vector<Colour>& all() const { return colours; }
    // giflib's table of these colours and `spare` entries more, its size rounded up to the power of
    // two a GIF's table must be; null when memory runs out.
    ColourMap map(std::size_t spare) const {
        const std::size_t entries = std::max<std::size_t>(colours.size() + spare, 2);
        ColourMap made(GifMakeMapObject(1 << GifBitSize(static_cast<int>(entries)), nullptr));
        if (made != nullptr) {
            std::fill(made->Colors, made->Colors + made->ColorCount, GifColorType{0, 0, 0});
            for (std::size_t i = 0; i < colours.size(); ++i) {
                made->Colors[i] = gifColour(colours[i]);
            }
        }
        return made;
    }

private:
    std::vector<Colour> colours;
    std::unordered_map<Colour, int> places;
};

// A frame as the GIF shows it: at most 256 colours, each pixel the index of one.
struct ShownFrame {
    Palette colours;
    std::vector<GifByteType> indices;
    bool quantised = false;

    Colour at(std::size_t pixel) const { return colours[indices[pixel]]; }
};

// Indexes `pixels` by their colours, in the order met; false when there are more than 256.
bool index(const std::vector<Colour>& pixels, ShownFrame& frame) {
    frame.colours = Palette{};
    frame.indices.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int at = frame.colours.add(pixels[i]);
        if (at < 0) {
            return false;
        }
        frame.indices[i] = static_cast<GifByteType>(at);
    }
    return true;
}

// The frame's own colours when there are few enough; giflib's median cut (which does not
// dither) when there are more. Empty when memory runs out.
std::optional<ShownFrame> shown(BITMAP* picture) {
    const auto width = static_cast<std::size_t>(picture->w);
    std::vector<Colour> pixels(width * static_cast<std::size_t>(picture->h));
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] =
                colourAt(picture, x, y);
        }
    }
    ShownFrame frame;
    if (index(pixels, frame)) {
        return frame;
    }
    std::vector<GifByteType> red(pixels.size());
    std::vector<GifByteType> green(pixels.size());
    std::vector<GifByteType> blue(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const GifColorType c = gifColour(pixels[i]);
        red[i] = c.Red;
        green[i] = c.Green;
        blue[i] = c.Blue;
    }
    std::vector<GifColorType> reduced(mostColours);
    std::vector<GifByteType> indices(pixels.size());
    int size = static_cast<int>(mostColours);
    if (GifQuantizeBuffer(static_cast<unsigned>(picture->w), static_cast<unsigned>(picture->h), &size,
                          red.data(), green.data(), blue.data(), indices.data(), reduced.data()) != GIF_OK) {
        return std::nullopt;
    }
    // The reduced picture, indexed anew by the colours it uses: the writer below knows a frame by
    // its colours, whoever chose them.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const GifColorType c = reduced[indices[i]];
        pixels[i] = (Colour{c.Red} << 16) | (Colour{c.Green} << 8) | c.Blue;
    }
    if (!index(pixels, frame)) {
        return std::nullopt;
    }
    frame.quantised = true;
    return frame;
}

// The colours of the first frame, and of every later frame whose colours still fit beside them:
// the frames (or the parts of them that change) that need no others share this one table.
Palette globalPalette(const std::vector<ShownFrame>& frames) {
    Palette global;
    for (const ShownFrame& frame : frames) {
        Palette wider = global;
        bool fits = true;
        for (const Colour c : frame.colours.all()) {
            fits = fits && wider.add(c) >= 0;
        }
        if (fits) {
            global = std::move(wider);
        }
    }
    return global;
}

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What one image of the file shows: the frame `now`, over `before` as a viewer left it (null for
// the first image, which covers the whole picture).
struct Change {
    const ShownFrame* before = nullptr;
    const ShownFrame* now = nullptr;
    int width = 0;
    int height = 0;

    std::size_t pixel(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
    bool unchanged(std::size_t at) const { return before != nullptr && before->at(at) == now->at(at); }

    // The bounds of the pixels that differ from `before`. A frame that changes nothing is still an
    // image, for its delay: one pixel, drawn as it was.
    Box box() const {
        if (before == nullptr) {
            return Box{0, 0, width, height};
        }
        int left = width;
        int right = -1;
        int top = height;
        int bottom = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!unchanged(pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right < 0 ? Box{0, 0, 1, 1} : Box{left, top, right - left + 1, bottom - top + 1};
    }
};

// One image as it goes into the file.
struct Image {
    Box box;
    ColourMap map; // null: the global table
    int transparent = NO_TRANSPARENT_COLOR;
    std::vector<GifByteType> indices; // the box's pixels, row by row
};

// The change's box through the global table (`global` not null) or a table of its own, with the
// pixels that do not change as the transparent index when `transparency`. Empty when a colour
// is missing from the global table or a table has no room for the transparent index.
std::optional<Image> imageOf(const Change& change, Box box, const Palette* global, int globalTransparent,
                             bool transparency) {
    Image image;
    image.box = box;
    Palette own;
    if (global == nullptr) {
        for (int y = box.top; y < box.top + box.height; ++y) {
            for (int x = box.left; x < box.left + box.width; ++x) {
                const std::size_t at = change.pixel(x, y);
                if (!transparency || !change.unchanged(at)) {
                    own.add(change.now->at(at)); // fits: a frame has at most 256 colours
                }
            }
        }
        if (transparency && own.size() == mostColours) {
            return std::nullopt;
        }
        image.transparent = transparency ? static_cast<int>(own.size()) : NO_TRANSPARENT_COLOR;
        image.map = own.map(transparency ? 1 : 0);
        if (image.map == nullptr) {
            return std::nullopt;
        }
    } else if (transparency) {
        if (globalTransparent == NO_TRANSPARENT_COLOR) {
            return std::nullopt;
        }
        image.transparent = globalTransparent;
    }
    const Palette& table = global != nullptr ? *global : own;
    image.indices.reserve(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height));
    for (int y = box.top; y < box.top + box.height; ++y) {
        for (int x = box.left; x < box.left + box.width; ++x) {
            const std::size_t at = change.pixel(x, y);
            if (transparency && change.unchanged(at)) {
                image.indices.push_back(static_cast<GifByteType>(image.transparent));
                continue;
            }
            const int entry = table.find(change.now->at(at));
            if (entry < 0) {
                return std::nullopt;
            }
            image.indices.push_back(static_cast<GifByteType>(entry));
        }
    }
    return image;
}

// Puts the image's descriptor and pixels (not its control block) into `gif`.
bool putImage(GifFileType* gif, Image& image) {
    // giflib copies an image's own table into the file's state and, when the next image has a table
    // of its own, puts that copy over the last without freeing it: each copy is let go here, before
    // the next image's, since nothing reads it once its image descriptor is written.
    if (gif->Image.ColorMap != nullptr) {
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    if (EGifPutImageDesc(gif, image.box.left, image.box.top, image.box.width, image.box.height, false,
                         image.map.get()) != GIF_OK) {
        return false;
    }
    for (int y = 0; y < image.box.height; ++y) {
        if (EGifPutLine(gif,
                        image.indices.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(image.box.width),
                        image.box.width) != GIF_OK) {
            return false;
        }
    }
    return true;
}

int writeStaged(GifFileType* gif, const GifByteType* bytes, int size) {
    return static_cast<StagedFile*>(gif->UserData)->write(bytes, static_cast<std::size_t>(size)) ? size : 0;
}

int countBytes(GifFileType* gif, const GifByteType*, int size) {
    *static_cast<std::size_t*>(gif->UserData) += static_cast<std::size_t>(size);
    return size;
}

std::string gifError(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "giflib error " + std::to_string(code);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
};

} // namespace

AnimatedGif::Written AnimatedGif::save(const std::vector<BITMAP*>& frames, int delayMilliseconds,
                                       const std::string& path) {
    return save(
        frames,
        std::vector<std::uint32_t>(frames.size(), static_cast<std::uint32_t>((delayMilliseconds + 5) / 10)),
        path);
}

AnimatedGif::Written AnimatedGif::save(const std::vector<BITMAP*>& frames,
                                       const std::vector<std::uint32_t>& hundredths,
                                       const std::string& path) {
    Written written;
    if (hundredths.size() != frames.size()) {
        written.error = "the frames and their delays differ in number";
        return written;
    }
    if (frames.empty()) {
        written.error = "there are no frames";
        return written;
    }
    const int width = frames.front()->w;
    const int height = frames.front()->h;
    std::vector<ShownFrame> shownFrames;
    shownFrames.reserve(frames.size());
    for (BITMAP* const picture : frames) {
        if (picture->w != width || picture->h != height) {
            written.error = "the frames are not all of one size";
            return written;
        }
        std::optional<ShownFrame> frame = shown(picture);
        if (!frame) {
            written.error = "not enough memory for a frame's colours";
            return written;
        }
        written.quantisedFrames += frame->quantised ? 1 : 0;
        shownFrames.push_back(std::move(*frame));
    }
    // One table for every frame whose changes it holds; a spare entry, when there is room, lets
    // those frames leave what does not change transparent.
    const Palette global = globalPalette(shownFrames);
    const int globalTransparent =
        global.size() < mostColours ? static_cast<int>(global.size()) : NO_TRANSPARENT_COLOR;
    const ColourMap globalMap = global.map(globalTransparent == NO_TRANSPARENT_COLOR ? 0 : 1);
    if (globalMap == nullptr) {
        written.error = "not enough memory for a frame's colours";
        return written;
    }

    // Every image is encoded first into a counter of bytes, with and without transparency, and
    // written the way that takes fewer: whether leaving the unchanged pixels transparent pays
    // depends on how the pixels compress, which only the encoder knows.
    std::size_t counted = 0;
    int code = 0;
    const std::unique_ptr<GifFileType, GifCloser> measure(EGifOpen(&counted, countBytes, &code));
    if (measure == nullptr) {
        written.error = gifError(code);
        return written;
    }
    if (EGifPutScreenDesc(measure.get(), width, height, 8, 0, globalMap.get()) != GIF_OK) {
        written.error = gifError(measure->Error);
        return written;
    }
    std::string measureError;
    const auto smallest = [&](const Change& change) -> std::optional<Image> {
        const Box box = change.box();
        std::optional<Image> best;
        std::size_t bestSize = 0;
        // A table of its own only for a frame whose changes the global table cannot show.
        for (const bool own : {false, true}) {
            if (own && best) {
                break;
            }
            for (const bool transparency : {false, true}) {
                if (transparency && change.before == nullptr) {
                    continue;
                }
                std::optional<Image> image =
                    imageOf(change, box, own ? nullptr : &global, globalTransparent, transparency);
                if (!image) {
                    continue;
                }
                const std::size_t before = counted;
                if (!putImage(measure.get(), *image)) {
                    measureError = gifError(measure->Error);
                    return std::nullopt;
                }
                if (!best || counted - before < bestSize) {
                    bestSize = counted - before;
                    best = std::move(image);
                }
            }
        }
        if (!best) {
            measureError = "not enough memory for a frame's colours";
        }
        return best;
    };

    StagedFile staged(path);
    if (!staged.ok()) {
        written.error = staged.error();
        return written;
    }
    // Through an output function rather than a descriptor, which giflib would close itself: every
    // write is checked by the staged file, which keeps the cause.
    GifFileType* gif = EGifOpen(&staged, writeStaged, &code);
    if (gif == nullptr) {
        written.error = gifError(code);
        return written;
    }
    const auto fail = [&](std::string reason) {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        // A failed write is better told by its own cause than by giflib's "failed to write".
        written.error = staged.ok() ? std::move(reason) : staged.error();
        return written;
    };
    // Version 89a, for the delays, the transparency and the loop.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, width, height, 8, 0, globalMap.get()) != GIF_OK) {
        return fail(gifError(gif->Error));
    }
    // The application block that browsers and viewers read as "loop for ever" (a count of 0).
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType forever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof application, application) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof forever, forever) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK) {
        return fail(gifError(gif->Error));
    }
    const ShownFrame* before = nullptr;
    for (std::size_t index = 0; index < shownFrames.size(); ++index) {
        const ShownFrame& now = shownFrames[index];
        std::uint32_t left = hundredths[index];
        do {
            const std::uint32_t delay = left < longestDelay ? left : longestDelay;
            left -= delay;
            // Each image is left in place for the next to draw over: only the first covers the
            // whole picture, and a repeat of a long delay changes nothing.
            std::optional<Image> image = smallest(Change{before, &now, width, height});
            if (!image) {
                return fail(measureError);
            }
            before = &now;
            GraphicsControlBlock control{};
            control.DisposalMode = DISPOSE_DO_NOT;
            control.DelayTime = static_cast<int>(delay);
            control.TransparentColor = image->transparent;
            GifByteType extension[4];
            const std::size_t length = EGifGCBToExtension(&control, extension);
            if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
                    GIF_OK ||
                !putImage(gif, *image)) {
                return fail(gifError(gif->Error));
            }
        } while (left > 0);
    }
    if (EGifCloseFile(gif, &code) != GIF_OK) {
        written.error = staged.ok() ? gifError(code) : staged.error();
        return written;
    }
    if (!staged.commit()) {
        written.error = staged.error();
    }
    return written;
}

} // namespace partsprite
