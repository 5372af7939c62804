// The IFF ILBM and PBM decoder of PictureDecoders.h.
#include "folder/PictureBytes.h"
#include "folder/PictureCanvas.h"
#include "folder/PictureDecoders.h"
#include "folder/PicturePalette.h"
#include "folder/PictureRefusal.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

namespace {

constexpr std::uint32_t chunk(const char (&id)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(id[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(id[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(id[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(id[3]));
}

constexpr std::uint32_t holdAndModify = 0x800;
constexpr std::uint32_t extraHalfBright = 0x80;
constexpr unsigned maskPlane = 1;
constexpr std::size_t headerBytes = 20;
constexpr std::size_t longestRun = 128;

// The decoded bytes of BODY, row after row: plain, or packed with ByteRun1 (a count byte n: n + 1
// literal bytes for n up to 127, one byte 1 - n times for n from -127, nothing for -128). A run
// that goes on past a row's end goes on into the next.
class BodyReader {
public:
    BodyReader(const PictureBytes& file, std::size_t from, bool isPacked)
        : bytes(file), at(from), packed(isPacked) {}

    void fill(std::vector<std::uint8_t>& row) {
        for (std::size_t filled = 0; filled < row.size();) {
            if (!packed) {
                row[filled++] = bytes.u8(at++);
                continue;
            }
            if (literal == 0 && repeat == 0) {
                const unsigned count = bytes.u8(at++);
                if (count < 128) {
                    literal = count + 1;
                } else if (count > 128) {
                    repeat = 257 - count;
                    value = bytes.u8(at++);
                }
                continue;
            }
            if (literal > 0) {
                row[filled++] = bytes.u8(at++);
                --literal;
            } else {
                row[filled++] = value;
                --repeat;
            }
        }
    }

private:
    const PictureBytes& bytes;
    std::size_t at = 0;
    bool packed = false;
    unsigned literal = 0;
    unsigned repeat = 0;
    std::uint8_t value = 0;
};

} // namespace

std::unique_ptr<BITMAP, BitmapDeleter> decodeLbm(std::span<const std::uint8_t> content) {
    const PictureBytes bytes(content, "LBM");
    const std::span<const std::uint8_t> form = content.first(std::min<std::size_t>(content.size(), 4));
    if (content.empty() || !std::equal(form.begin(), form.end(), "FORM") ||
        (bytes.has(8, 4) && bytes.be32(8) != chunk("ILBM") && bytes.be32(8) != chunk("PBM "))) {
        throw PictureRefusal("it is not an LBM picture (it does not begin as an IFF ILBM or PBM file does)");
    }
    const bool chunky = bytes.be32(8) == chunk("PBM ");
    std::optional<std::size_t> header;
    std::vector<std::array<std::uint8_t, 3>> colours;
    std::uint32_t viewModes = 0;
    std::size_t at = 12;
    std::size_t bodySize = 0;
    for (;;) {
        const std::uint32_t id = bytes.be32(at);
        const std::size_t size = bytes.be32(at + 4);
        const std::size_t data = at + 8;
        bytes.need(data, size);
        if (id == chunk("BODY")) {
            at = data;
            bodySize = size;
            break;
        }
        if (id == chunk("BMHD")) {
            bytes.need(data, headerBytes);
            header = data;
        } else if (id == chunk("CMAP")) {
            // No index of at most 8 planes reaches past 256 entries; a larger table is damage.
            if (size / 3 > PicturePalette::most) {
                throw PictureRefusal("its colour map (CMAP) of " + std::to_string(size / 3) +
                                     " entries is larger than 256");
            }
            colours.clear();
            for (std::size_t i = 0; i < size / 3; ++i) {
                colours.push_back(
                    {bytes.u8(data + 3 * i), bytes.u8(data + 3 * i + 1), bytes.u8(data + 3 * i + 2)});
            }
        } else if (id == chunk("CAMG") && size >= 4) {
            viewModes = bytes.be32(data);
        }
        at = data + size + size % 2;
    }
    if (!header) {
        throw PictureRefusal("its BODY comes before its header (BMHD)");
    }
    const long long width = bytes.be16(*header);
    const long long height = bytes.be16(*header + 2);
    const unsigned planes = bytes.u8(*header + 8);
    const unsigned masking = bytes.u8(*header + 9);
    const unsigned compression = bytes.u8(*header + 10);
    if (planes < 1 || planes > 8 || (chunky && planes != 8) || compression > 1 ||
        (viewModes & holdAndModify) != 0) {
        throw PictureRefusal("its " + std::to_string(planes) + " planes of compression " +
                             std::to_string(compression) +
                             ((viewModes & holdAndModify) != 0 ? " in hold-and-modify" : "") +
                             " are of no kind that is read (1 to 8 planes, plain or ByteRun1)");
    }
    PictureCanvas::check(width, height);
    if (colours.empty()) {
        throw PictureRefusal("it has no colour map (CMAP)");
    }
    PicturePalette palette("LBM");
    for (const auto& colour : colours) {
        palette.add(colour[0], colour[1], colour[2]);
    }
    if ((viewModes & extraHalfBright) != 0 && planes == 6) {
        // The upper 32 colours are the lower 32 at half their brightness.
        while (palette.size() < 32) {
            palette.add(0, 0, 0);
        }
        for (std::size_t i = 0; i < 32; ++i) {
            const auto& lower = palette.at(static_cast<unsigned>(i));
            palette.add(static_cast<std::uint8_t>(lower[0] / 2), static_cast<std::uint8_t>(lower[1] / 2),
                        static_cast<std::uint8_t>(lower[2] / 2));
        }
    }
    const auto w = static_cast<std::size_t>(width);
    // Each plane's line is padded to 16 bits; a chunky line to 8.
    const std::size_t lineBytes = chunky ? w + w % 2 : (w + 15) / 16 * 2;
    const std::size_t lines = chunky ? 1 : planes + (masking == maskPlane ? 1 : 0);
    std::vector<std::uint8_t> row(lineBytes * lines);
    // Before the bitmap is made, so that a header alone asks for no memory: every row given, or
    // the fewest ByteRun1 runs (of at most 128) that could give them.
    const std::size_t decodedSize = row.size() * static_cast<std::size_t>(height);
    if (bodySize < (compression == 1 ? decodedSize / longestRun * 2 : decodedSize)) {
        bytes.cutShort();
    }
    PictureCanvas canvas(width, height);
    // The rows are read from BODY alone: one that ends before they do is cut short.
    const PictureBytes bodyBytes(bytes.range(at, bodySize), "LBM");
    BodyReader body(bodyBytes, 0, compression == 1);
    for (long long y = 0; y < height; ++y) {
        body.fill(row);
        for (std::size_t x = 0; x < w; ++x) {
            unsigned index = 0;
            if (chunky) {
                index = row[x];
            } else {
                for (unsigned plane = 0; plane < planes; ++plane) {
                    index |= ((row[plane * lineBytes + x / 8] >> (7 - x % 8)) & 1U) << plane;
                }
            }
            canvas.put(static_cast<int>(x), static_cast<int>(y), palette.at(index));
        }
    }
    return canvas.take();
}

} // namespace partsprite
