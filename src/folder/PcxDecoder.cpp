// The PCX decoder of PictureDecoders.h.
#include "folder/PictureBytes.h"
#include "folder/PictureCanvas.h"
#include "folder/PictureDecoders.h"
#include "folder/PicturePalette.h"
#include "folder/PictureRefusal.h"

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

namespace {

constexpr std::size_t headerSize = 128;
// The 256-colour table: a byte 12, then 256 entries of three bytes, at the very end of the file.
constexpr std::size_t tableSize = 1 + 256 * 3;
constexpr std::uint8_t tableMark = 12;
constexpr std::size_t linePadding = 8;
constexpr std::size_t longestRun = 63;

} // namespace

std::unique_ptr<BITMAP, BitmapDeleter> decodePcx(std::span<const std::uint8_t> content) {
    const PictureBytes bytes(content, "PCX");
    if (bytes.size() == 0 || bytes.u8(0) != 10 || (bytes.has(0, headerSize) && bytes.u8(2) != 1)) {
        throw PictureRefusal("it is not a PCX picture (it does not begin as a run-length encoded one does)");
    }
    bytes.need(0, headerSize);
    const unsigned bits = bytes.u8(3);
    const long long width = static_cast<long long>(bytes.le16(8)) - bytes.le16(4) + 1;
    const long long height = static_cast<long long>(bytes.le16(10)) - bytes.le16(6) + 1;
    const unsigned planes = bytes.u8(65);
    const std::size_t lineBytes = bytes.le16(66);
    if (bits != 8 || (planes != 1 && planes != 3)) {
        throw PictureRefusal("its " + std::to_string(planes) + " planes of " + std::to_string(bits) +
                             " bits are of no kind that is read (8 bits in 1 or 3 planes)");
    }
    PictureCanvas::check(width, height);
    // Writers pad a line to 2 or 4 bytes; far longer lines would only make work for nothing.
    if (lineBytes < static_cast<std::size_t>(width) ||
        lineBytes > static_cast<std::size_t>(width) + linePadding) {
        throw PictureRefusal("its lines of " + std::to_string(lineBytes) + " bytes do not fit its width of " +
                             std::to_string(width));
    }
    // The pixels end where the colour table begins, so a file cut short loses the table and is
    // refused, rather than read with a table made of its pixels.
    std::size_t end = bytes.size();
    PicturePalette palette("PCX");
    if (planes == 1) {
        if (bytes.size() < headerSize + tableSize || bytes.u8(bytes.size() - tableSize) != tableMark) {
            throw PictureRefusal("the PCX file has no 256-colour table at its end (cut short?)");
        }
        end = bytes.size() - tableSize;
        for (std::size_t i = 0; i < 256; ++i) {
            const std::size_t at = end + 1 + i * 3;
            palette.add(bytes.u8(at), bytes.u8(at + 1), bytes.u8(at + 2));
        }
    }
    const PictureBytes pixels(bytes.range(0, end), "PCX");
    // Before the bitmap is made, so that a header alone asks for no memory: the fewest bytes that
    // could give every line, in runs of at most 63.
    const std::size_t decodedSize = lineBytes * planes * static_cast<std::size_t>(height);
    pixels.need(headerSize, decodedSize / longestRun * 2);
    PictureCanvas canvas(width, height);
    // Runs may cross from one plane's line to the next, and some writers let them cross from row
    // to row: the data is one stream of decoded bytes, laid out line after line.
    std::vector<std::uint8_t> line(lineBytes * planes);
    std::size_t at = headerSize;
    std::size_t pending = 0;
    std::uint8_t value = 0;
    for (long long y = 0; y < height; ++y) {
        std::size_t filled = 0;
        while (filled < line.size()) {
            if (pending == 0) {
                value = pixels.u8(at++);
                pending = 1;
                if ((value & 0xc0) == 0xc0) {
                    pending = value & 0x3fU;
                    value = pixels.u8(at++);
                }
            }
            for (; pending > 0 && filled < line.size(); --pending) {
                line[filled++] = value;
            }
        }
        for (long long x = 0; x < width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            if (planes == 1) {
                canvas.put(static_cast<int>(x), static_cast<int>(y), palette.at(line[column]));
            } else {
                canvas.put(static_cast<int>(x), static_cast<int>(y), line[column], line[lineBytes + column],
                           line[2 * lineBytes + column]);
            }
        }
    }
    return canvas.take();
}

} // namespace partsprite
