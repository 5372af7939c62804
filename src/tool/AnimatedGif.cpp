#include "tool/AnimatedGif.h"

#include "data/StagedFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace partsprite {

namespace {

constexpr int mostColours = 256;

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

Rgb colourAt(BITMAP* picture, int x, int y) {
    const int c = getpixel(picture, x, y);
    return Rgb{static_cast<std::uint8_t>(getr24(c)), static_cast<std::uint8_t>(getg24(c)),
               static_cast<std::uint8_t>(getb24(c))};
}

std::uint32_t key(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// One frame as indices into a colour map of its own.
struct IndexedFrame {
    ColourMap map;
    std::vector<GifByteType> indices;
    bool quantised = false;
};

// The frame's own colours when there are few enough, in the order met; giflib's median cut
// (which does not dither) when there are more.
IndexedFrame indexed(BITMAP* picture) {
    IndexedFrame frame;
    const auto pixels = static_cast<std::size_t>(picture->w) * static_cast<std::size_t>(picture->h);
    frame.indices.resize(pixels);
    std::map<std::uint32_t, int> palette;
    std::vector<Rgb> colours;
    bool tooMany = false;
    for (int y = 0; y < picture->h && !tooMany; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const Rgb c = colourAt(picture, x, y);
            auto [place, added] = palette.emplace(key(c), static_cast<int>(colours.size()));
            if (added) {
                if (colours.size() == mostColours) {
                    tooMany = true;
                    break;
                }
                colours.push_back(c);
            }
            frame.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->w) +
                          static_cast<std::size_t>(x)] = static_cast<GifByteType>(place->second);
        }
    }
    if (!tooMany) {
        // A colour map's size is a power of two; the entries past the colours stay black.
        frame.map.reset(GifMakeMapObject(
            1 << GifBitSize(static_cast<int>(std::max<std::size_t>(colours.size(), 2))), nullptr));
        if (frame.map != nullptr) {
            for (std::size_t i = 0; i < colours.size(); ++i) {
                frame.map->Colors[i] = GifColorType{colours[i].r, colours[i].g, colours[i].b};
            }
        }
        return frame;
    }
    std::vector<GifByteType> red(pixels);
    std::vector<GifByteType> green(pixels);
    std::vector<GifByteType> blue(pixels);
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const Rgb c = colourAt(picture, x, y);
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->w) +
                                   static_cast<std::size_t>(x);
            red[at] = c.r;
            green[at] = c.g;
            blue[at] = c.b;
        }
    }
    frame.map.reset(GifMakeMapObject(mostColours, nullptr));
    int size = mostColours;
    if (frame.map == nullptr ||
        GifQuantizeBuffer(static_cast<unsigned>(picture->w), static_cast<unsigned>(picture->h), &size,
                          red.data(), green.data(), blue.data(), frame.indices.data(),
                          frame.map->Colors) != GIF_OK) {
        frame.map.reset();
    }
    frame.quantised = true;
    return frame;
}

int writeStaged(GifFileType* gif, const GifByteType* bytes, int size) {
    return static_cast<StagedFile*>(gif->UserData)->write(bytes, static_cast<std::size_t>(size)) ? size : 0;
}

std::string gifError(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "giflib error " + std::to_string(code);
}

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
    StagedFile staged(path);
    if (!staged.ok()) {
        written.error = staged.error();
        return written;
    }
    int code = 0;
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
    // Version 89a, for the delays and the loop.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) != GIF_OK) {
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
    for (std::size_t index = 0; index < frames.size(); ++index) {
        BITMAP* const picture = frames[index];
        if (picture->w != width || picture->h != height) {
            return fail("the frames are not all of one size");
        }
        IndexedFrame frame = indexed(picture);
        if (frame.map == nullptr) {
            return fail("not enough memory for a frame's colours");
        }
        written.quantisedFrames += frame.quantised ? 1 : 0;
        // A GIF's delay is 16 bits of hundredths; a longer one takes the picture again.
        constexpr std::uint32_t longestDelay = 65535;
        std::uint32_t left = hundredths[index];
        do {
            const std::uint32_t delay = left < longestDelay ? left : longestDelay;
            left -= delay;
            GraphicsControlBlock control{};
            control.DisposalMode = DISPOSE_DO_NOT;
            control.DelayTime = static_cast<int>(delay);
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            GifByteType extension[4];
            const std::size_t length = EGifGCBToExtension(&control, extension);
            if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
                    GIF_OK ||
                EGifPutImageDesc(gif, 0, 0, width, height, false, frame.map.get()) != GIF_OK) {
                return fail(gifError(gif->Error));
            }
            for (int y = 0; y < height; ++y) {
                if (EGifPutLine(gif,
                                frame.indices.data() +
                                    static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                width) != GIF_OK) {
                    return fail(gifError(gif->Error));
                }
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
