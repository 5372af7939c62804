// The TGA decoder of PictureDecoders.h.
#include "folder/PictureBytes.h"
#include "folder/PictureCanvas.h"
#include "folder/PictureDecoders.h"
#include "folder/PictureRefusal.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

namespace {

constexpr std::size_t headerSize = 18;
enum ImageType : unsigned { mapped = 1, trueColour = 2, grey = 3, runs = 8 };
constexpr unsigned topToBottom = 0x20;
constexpr unsigned rightToLeft = 0x10;

using Rgba = std::array<std::uint8_t, 4>;

std::uint8_t fiveBits(unsigned value) {
    return static_cast<std::uint8_t>((value & 31U) << 3 | (value & 31U) >> 2);
}

// A pixel or colour-map entry of `bits` bits, little-endian, as red, green, blue and alpha;
// `alpha` says whether its alpha byte counts, opaque otherwise.
Rgba colourOf(const std::uint8_t* p, unsigned bits, bool isGrey, bool alpha) {
    if (isGrey) {
        return {p[0], p[0], p[0], bits == 16 && alpha ? p[1] : std::uint8_t{255}};
    }
    switch (bits) {
    case 15:
    case 16: {
        const unsigned value = static_cast<unsigned>(p[0] | p[1] << 8);
        return {fiveBits(value >> 10), fiveBits(value >> 5), fiveBits(value), 255};
    }
    case 24:
        return {p[2], p[1], p[0], 255};
    default:
        return {p[2], p[1], p[0], alpha ? p[3] : std::uint8_t{255}};
    }
}

} // namespace

std::unique_ptr<BITMAP, BitmapDeleter> decodeTga(std::span<const std::uint8_t> content) {
    const PictureBytes bytes(content, "TGA");
    bytes.need(0, headerSize);
    const unsigned idLength = bytes.u8(0);
    const unsigned mapType = bytes.u8(1);
    const unsigned type = bytes.u8(2);
    const unsigned mapFirst = bytes.le16(3);
    const unsigned mapLength = bytes.le16(5);
    const unsigned mapBits = bytes.u8(7);
    const long long width = bytes.le16(12);
    const long long height = bytes.le16(14);
    const unsigned bits = bytes.u8(16);
    const unsigned descriptor = bytes.u8(17);
    const bool alpha = (descriptor & 15U) != 0;
    const unsigned kind = type & ~static_cast<unsigned>(runs);
    const bool known = mapType <= 1 && (type & ~(runs | 3U)) == 0 &&
                       ((kind == mapped && mapType == 1 && bits == 8 &&
                         (mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32)) ||
                        (kind == trueColour && (bits == 15 || bits == 16 || bits == 24 || bits == 32)) ||
                        (kind == grey && (bits == 8 || bits == 16)));
    if (!known) {
        throw PictureRefusal("its image type " + std::to_string(type) + " of " + std::to_string(bits) +
                             "-bit pixels is of no TGA kind that is read");
    }
    PictureCanvas::check(width, height);
    // The colour map is skipped where the pixels are not indices into it, but must be there whole.
    const std::size_t mapAt = headerSize + idLength;
    const std::size_t entryBytes = (mapBits + 7) / 8;
    const std::size_t mapBytes = mapType == 1 ? mapLength * entryBytes : 0;
    bytes.need(mapAt, mapBytes);
    std::vector<Rgba> map;
    if (kind == mapped) {
        for (std::size_t i = 0; i < mapLength && i < 256; ++i) {
            map.push_back(
                colourOf(bytes.range(mapAt + i * entryBytes, entryBytes).data(), mapBits, false, alpha));
        }
    }
    const std::size_t pixelBytes = (bits + 7) / 8;
    const auto count = static_cast<std::size_t>(width * height);
    std::size_t at = mapAt + mapBytes;
    // Before the bitmap is made, so that a header alone asks for no memory: the pixels given,
    // or the fewest packets that could give them (each at most 128 pixels of one colour).
    bytes.need(at, (type & runs) == 0 ? count * pixelBytes : (count + 127) / 128 * (1 + pixelBytes));
    PictureCanvas canvas(width, height);
    const auto put = [&](std::size_t index, const std::uint8_t* p) {
        Rgba colour;
        if (kind == mapped) {
            if (p[0] < mapFirst || p[0] - mapFirst >= map.size()) {
                throw PictureRefusal("a pixel of the TGA uses colour " + std::to_string(p[0]) +
                                     ", which its colour map does not hold");
            }
            colour = map[p[0] - mapFirst];
        } else {
            colour = colourOf(p, bits, kind == grey, alpha);
        }
        const auto w = static_cast<std::size_t>(width);
        auto x = static_cast<long long>(index % w);
        auto y = static_cast<long long>(index / w);
        if ((descriptor & rightToLeft) != 0) {
            x = width - 1 - x;
        }
        if ((descriptor & topToBottom) == 0) {
            y = height - 1 - y;
        }
        canvas.put(static_cast<int>(x), static_cast<int>(y), colour[0], colour[1], colour[2], colour[3]);
    };
    if ((type & runs) == 0) {
        const std::span<const std::uint8_t> pixels = bytes.range(at, count * pixelBytes);
        for (std::size_t i = 0; i < count; ++i) {
            put(i, pixels.data() + i * pixelBytes);
        }
        return canvas.take();
    }
    // Packets of up to 128 pixels, one repeated or each given; a packet may run on from one row
    // into the next, and one past the last pixel is cut.
    for (std::size_t done = 0; done < count;) {
        const unsigned packet = bytes.u8(at++);
        const std::size_t length = (packet & 127U) + 1;
        const bool repeated = (packet & 128U) != 0;
        const std::span<const std::uint8_t> given =
            bytes.range(at, repeated ? pixelBytes : length * pixelBytes);
        at += given.size();
        for (std::size_t i = 0; i < length && done < count; ++i, ++done) {
            put(done, given.data() + (repeated ? 0 : i * pixelBytes));
        }
    }
    return canvas.take();
}

} // namespace partsprite
