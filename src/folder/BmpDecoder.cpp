// The BMP decoder of PictureDecoders.h.
#include "folder/PictureBytes.h"
#include "folder/PictureCanvas.h"
#include "folder/PictureDecoders.h"
#include "folder/PicturePalette.h"
#include "folder/PictureRefusal.h"

#include <bit>
#include <cstddef>
#include <string>

namespace partsprite {

namespace {

enum Compression : std::uint32_t { plain = 0, rle8 = 1, rle4 = 2, bitFields = 3 };

// One channel of a 16- or 32-bit pixel, picked by its mask and scaled to 8 bits.
class Channel {
public:
    explicit Channel(std::uint32_t channelMask)
        : mask(channelMask), shift(channelMask == 0 ? 0 : std::countr_zero(channelMask)),
          largest(channelMask >> shift) {}

    std::uint8_t of(std::uint32_t pixel) const {
        if (largest == 0) {
            return 0;
        }
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((value * 255 + largest / 2) / largest);
    }

private:
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t largest = 0;
};

struct Header {
    long long width = 0;
    long long height = 0;
    bool topDown = false;
    unsigned bits = 0;
    std::uint32_t compression = plain;
    std::uint32_t colours = 0;
    std::size_t paletteAt = 0;
    std::size_t entrySize = 4;
    std::uint32_t masks[3] = {0, 0, 0};
};

Header headerOf(const PictureBytes& bytes) {
    if (bytes.size() == 0 || bytes.u8(0) != 'B' || (bytes.has(1, 1) && bytes.u8(1) != 'M')) {
        throw PictureRefusal("it is not a BMP picture (it does not begin with \"BM\")");
    }
    Header header;
    const std::uint32_t size = bytes.le32(14);
    if (size == 12) {
        // The OS/2 header: sizes of 16 bits, colour entries of three bytes.
        header.width = bytes.le16(18);
        header.height = bytes.le16(20);
        header.bits = bytes.le16(24);
        header.entrySize = 3;
    } else if (size >= 40) {
        header.width = static_cast<std::int32_t>(bytes.le32(18));
        header.height = static_cast<std::int32_t>(bytes.le32(22));
        header.bits = bytes.le16(28);
        header.compression = bytes.le32(30);
        header.colours = bytes.le32(46);
        if (header.compression == bitFields) {
            // In the header from 52 bytes on, right after the 40-byte one otherwise.
            for (std::size_t i = 0; i < 3; ++i) {
                header.masks[i] = bytes.le32(54 + 4 * i);
            }
        }
    } else {
        throw PictureRefusal("its header of " + std::to_string(size) + " bytes is of no BMP kind");
    }
    bytes.need(14, size);
    header.topDown = header.height < 0;
    if (header.topDown) {
        header.height = -header.height;
    }
    header.paletteAt = 14 + std::size_t{size} + (header.compression == bitFields && size == 40 ? 12 : 0);
    const unsigned bits = header.bits;
    const bool known = (header.compression == plain &&
                        (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                       (header.compression == rle8 && bits == 8) ||
                       (header.compression == rle4 && bits == 4) ||
                       (header.compression == bitFields && (bits == 16 || bits == 32));
    if (!known) {
        throw PictureRefusal("its " + std::to_string(bits) + "-bit pixels of compression " +
                             std::to_string(header.compression) + " are of no kind that is read");
    }
    if (header.compression == plain && bits == 16) {
        header.masks[0] = 0x7c00;
        header.masks[1] = 0x03e0;
        header.masks[2] = 0x001f;
    } else if (header.compression == plain && bits == 32) {
        header.masks[0] = 0xff0000;
        header.masks[1] = 0x00ff00;
        header.masks[2] = 0x0000ff;
    }
    return header;
}

PicturePalette paletteOf(const PictureBytes& bytes, const Header& header) {
    PicturePalette palette("BMP");
    if (header.bits > 8) {
        return palette;
    }
    const std::uint32_t full = 1U << header.bits;
    const std::uint32_t count = header.colours == 0 || header.colours > full ? full : header.colours;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = header.paletteAt + i * header.entrySize;
        bytes.need(at, 3);
        palette.add(bytes.u8(at + 2), bytes.u8(at + 1), bytes.u8(at));
    }
    return palette;
}

std::size_t strideOf(const Header& header) {
    return (static_cast<std::size_t>(header.width) * header.bits + 31) / 32 * 4;
}

// The bytes of uncompressed pixels: the last row's padding may be left out, its pixels may not.
std::size_t plainSize(const Header& header) {
    const auto width = static_cast<std::size_t>(header.width);
    return strideOf(header) * (static_cast<std::size_t>(header.height) - 1) + (width * header.bits + 7) / 8;
}

void decodePlain(const PictureBytes& bytes, std::size_t pixelsAt, const Header& header,
                 const PicturePalette& palette, PictureCanvas& canvas) {
    const auto width = static_cast<std::size_t>(header.width);
    const auto height = static_cast<std::size_t>(header.height);
    const std::size_t stride = strideOf(header);
    const std::span<const std::uint8_t> pixels = bytes.range(pixelsAt, plainSize(header));
    const Channel red(header.masks[0]);
    const Channel green(header.masks[1]);
    const Channel blue(header.masks[2]);
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* in = pixels.data() + row * stride;
        const int y = static_cast<int>(header.topDown ? row : height - 1 - row);
        for (std::size_t column = 0; column < width; ++column) {
            const int x = static_cast<int>(column);
            switch (header.bits) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = column * header.bits;
                const unsigned shift = 8 - header.bits - static_cast<unsigned>(bit % 8);
                const unsigned index = (in[bit / 8] >> shift) & ((1U << header.bits) - 1);
                canvas.put(x, y, palette.at(index));
                break;
            }
            case 24:
                canvas.put(x, y, in[column * 3 + 2], in[column * 3 + 1], in[column * 3]);
                break;
            default: {
                const std::uint8_t* p = in + column * header.bits / 8;
                const std::uint32_t pixel = header.bits == 16 ? static_cast<std::uint32_t>(p[0] | p[1] << 8)
                                                              : static_cast<std::uint32_t>(p[0]) |
                                                                    static_cast<std::uint32_t>(p[1]) << 8 |
                                                                    static_cast<std::uint32_t>(p[2]) << 16 |
                                                                    static_cast<std::uint32_t>(p[3]) << 24;
                canvas.put(x, y, red.of(pixel), green.of(pixel), blue.of(pixel));
                break;
            }
            }
        }
    }
}

// Run-length data: runs of one index (RLE4: two alternating), escapes for the end of a row, the
// end of the picture, a jump and a literal run. Pixels a jump or an early row end leave out stay
// black; runs past the row's end or the last row are dropped. Data that ends before its
// end-of-picture mark is refused as cut short, however many rows it gave.
void decodeRuns(const PictureBytes& bytes, std::size_t at, const Header& header,
                const PicturePalette& palette, PictureCanvas& canvas) {
    const bool nibbles = header.compression == rle4;
    long long x = 0;
    long long row = 0;
    // A pixel is only put where it falls inside the picture, and a run only walked there, so that
    // no input makes more puts than the picture has pixels: x only grows within a row, and only
    // the end of a row brings it back.
    const auto put = [&](unsigned index) {
        const std::array<std::uint8_t, 3>& colour = palette.at(index);
        if (x < header.width && row < header.height) {
            const long long y = header.topDown ? row : header.height - 1 - row;
            canvas.put(static_cast<int>(x), static_cast<int>(y), colour);
        }
        ++x;
    };
    for (;;) {
        const unsigned count = bytes.u8(at);
        const unsigned value = bytes.u8(at + 1);
        at += 2;
        if (count > 0) {
            const unsigned first = nibbles ? value >> 4 : value;
            const unsigned second = nibbles ? value & 15 : value;
            palette.at(first);
            palette.at(second);
            for (unsigned i = 0; i < count && x < header.width && row < header.height; ++i) {
                put(i % 2 == 0 ? first : second);
            }
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            x += bytes.u8(at);
            row += bytes.u8(at + 1);
            at += 2;
        } else {
            const std::size_t length = nibbles ? (value + 1) / 2 : value;
            const std::span<const std::uint8_t> literal = bytes.range(at, length);
            for (unsigned i = 0; i < value; ++i) {
                put(nibbles ? (i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 15U) : literal[i]);
            }
            at += length + length % 2;
        }
    }
}

} // namespace

std::unique_ptr<BITMAP, BitmapDeleter> decodeBmp(std::span<const std::uint8_t> content) {
    const PictureBytes bytes(content, "BMP");
    const Header header = headerOf(bytes);
    PictureCanvas::check(header.width, header.height);
    const PicturePalette palette = paletteOf(bytes, header);
    const std::size_t pixelsAt = bytes.le32(10);
    const bool runs = header.compression == rle8 || header.compression == rle4;
    if (!runs) {
        // Before the bitmap is made: a header alone asks for no memory.
        bytes.need(pixelsAt, plainSize(header));
    }
    PictureCanvas canvas(header.width, header.height);
    if (runs) {
        decodeRuns(bytes, pixelsAt, header, palette, canvas);
    } else {
        decodePlain(bytes, pixelsAt, header, palette, canvas);
    }
    return canvas.take();
}

} // namespace partsprite
