/*
 * Builds BMP, TGA, PCX, IFF and PNG files in memory. The first three use the little-endian
 * writers, IFF and PNG the big-endian ones. The run-length helpers make the PCX and LBM data that
 * callers then pass in. No field is checked, so any field can be given a damaged value.
 */
#include "support/PictureFileBytes.h"

#include <zlib.h>

namespace partsprite::test {

namespace {

using Bytes = PictureFileBytes::Bytes;

// Low byte first: 0x1234 becomes 34 12, and le32 writes 0x12345678 as 78 56 34 12.
void le16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 255));
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 255));
}

void le32(Bytes& out, std::uint32_t value) {
    le16(out, value & 0xffff);
    le16(out, value >> 16);
}

void be16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 255));
    out.push_back(static_cast<std::uint8_t>(value & 255));
}

// High byte first: 0x12345678 becomes 12 34 56 78.
void be32(Bytes& out, std::uint32_t value) {
    be16(out, value >> 16);
    be16(out, value & 0xffff);
}

void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The size written excludes the pad byte that follows odd-sized data, so a 5-byte chunk takes 4 +
// 4 + 5 + 1 = 14 bytes.
void iffChunk(Bytes& out, const char* id, const Bytes& data) {
    out.insert(out.end(), id, id + 4);
    be32(out, static_cast<std::uint32_t>(data.size()));
    append(out, data);
    if (data.size() % 2 != 0) {
        out.push_back(0);
    }
}

} // namespace

Bytes PictureFileBytes::bmp(std::int32_t width, std::int32_t height, int bits, int compression,
                            const std::vector<Colour>& palette, const Bytes& pixels) {
    // A 14-byte file header, a 40-byte info header, then 4 bytes per palette entry; with 256
    // colours the pixels start at 1078.
    const auto pixelsAt = static_cast<std::uint32_t>(14 + 40 + 4 * palette.size());
    Bytes out{'B', 'M'};
    le32(out, pixelsAt + static_cast<std::uint32_t>(pixels.size()));
    le32(out, 0);
    le32(out, pixelsAt);
    le32(out, 40);
    le32(out, static_cast<std::uint32_t>(width));
    le32(out, static_cast<std::uint32_t>(height));
    le16(out, 1);
    le16(out, static_cast<unsigned>(bits));
    le32(out, static_cast<std::uint32_t>(compression));
    le32(out, static_cast<std::uint32_t>(pixels.size()));
    le32(out, 2835);
    le32(out, 2835);
    le32(out, static_cast<std::uint32_t>(palette.size()));
    le32(out, 0);
    for (const Colour& c : palette) {
        // Each table entry is stored as blue, green, red and a zero byte.
        append(out, {c.b, c.g, c.r, 0});
    }
    append(out, pixels);
    return out;
}

Bytes PictureFileBytes::tga(int type, int width, int height, int bits, int descriptor, const Bytes& pixels,
                            const std::vector<Colour>& map, int mapLength, int mapBits) {
    // ID length 0, then colour-map type 1 only when a map is written, then the image type; the
    // header is 18 bytes in all.
    Bytes out{0, static_cast<std::uint8_t>(mapLength > 0 ? 1 : 0), static_cast<std::uint8_t>(type)};
    le16(out, 0);
    le16(out, static_cast<unsigned>(mapLength));
    out.push_back(static_cast<std::uint8_t>(mapBits));
    le16(out, 0);
    le16(out, 0);
    le16(out, static_cast<unsigned>(width));
    le16(out, static_cast<unsigned>(height));
    out.push_back(static_cast<std::uint8_t>(bits));
    out.push_back(static_cast<std::uint8_t>(descriptor));
    // Entries past the end of map are black, and each entry takes three bytes: blue, green, red.
    for (int i = 0; i < mapLength; ++i) {
        const Colour c =
            i < static_cast<int>(map.size()) ? map[static_cast<std::size_t>(i)] : Colour{0, 0, 0};
        append(out, {c.b, c.g, c.r});
    }
    append(out, pixels);
    return out;
}

Bytes PictureFileBytes::pcx(int width, int height, int planes, int lineBytes, const Bytes& encoded,
                            const std::vector<Colour>& palette) {
    Bytes out{10, 5, 1, 8};
    le16(out, 0);
    le16(out, 0);
    // The header stores the last column and row, so a 4 by 3 picture gives 3 and 2.
    le16(out, static_cast<unsigned>(width - 1));
    le16(out, static_cast<unsigned>(height - 1));
    le16(out, 72);
    le16(out, 72);
    // Zeros for the 48-byte 16-colour palette and the reserved byte before the plane count.
    out.resize(out.size() + 48 + 1);
    out.push_back(static_cast<std::uint8_t>(planes));
    le16(out, static_cast<unsigned>(lineBytes));
    le16(out, 1);
    // Zero-fills the rest of the header up to 128 bytes, where the encoded data begins.
    out.resize(128);
    append(out, encoded);
    if (!palette.empty()) {
        // The 256-colour table follows the data after a marker byte of 12. A shorter palette is
        // padded with black, so the table always takes 769 bytes.
        out.push_back(12);
        for (std::size_t i = 0; i < 256; ++i) {
            const Colour c = i < palette.size() ? palette[i] : Colour{0, 0, 0};
            append(out, {c.r, c.g, c.b});
        }
    }
    return out;
}

Bytes PictureFileBytes::lbm(bool chunky, int width, int height, int planes, int compression,
                            const std::vector<Colour>& colours, const Bytes& body) {
    Bytes header;
    be16(header, static_cast<unsigned>(width));
    be16(header, static_cast<unsigned>(height));
    // Two zero 16-bit origins, then planes, no masking, compression and a pad byte, then a zero
    // transparent colour.
    be32(header, 0);
    append(header, {static_cast<std::uint8_t>(planes), 0, static_cast<std::uint8_t>(compression), 0});
    be16(header, 0);
    append(header, {10, 11});
    be16(header, 320);
    be16(header, 200);
    Bytes table;
    for (const Colour& c : colours) {
        append(table, {c.r, c.g, c.b});
    }
    Bytes inner;
    const char* kind = chunky ? "PBM " : "ILBM";
    inner.insert(inner.end(), kind, kind + 4);
    iffChunk(inner, "BMHD", header);
    iffChunk(inner, "CMAP", table);
    iffChunk(inner, "BODY", body);
    Bytes out{'F', 'O', 'R', 'M'};
    // The FORM size counts the form type and every chunk with its pad, but not the 8 bytes of FORM
    // and the size itself.
    be32(out, static_cast<std::uint32_t>(inner.size()));
    append(out, inner);
    return out;
}

Bytes PictureFileBytes::pngChunk(const std::string& type, const Bytes& data) {
    Bytes out;
    be32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    append(typed, data);
    append(out, typed);
    // The CRC covers the type and the data but not the length, as PNG requires; zlib's crc32
    // starts from 0.
    be32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    return out;
}

Bytes PictureFileBytes::png(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                            const Bytes& rows, const std::vector<std::pair<std::string, Bytes>>& beforeData,
                            bool interlaced) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    be32(header, width);
    be32(header, height);
    // Compression and filter method 0, then the interlace flag.
    append(header, {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0,
                    static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    append(out, pngChunk("IHDR", header));
    for (const auto& [type, data] : beforeData) {
        append(out, pngChunk(type, data));
    }
    // rows go in unchanged, so each row must already begin with its filter-type byte. compress
    // produces the zlib stream that IDAT holds, and compressBound leaves room for data that does
    // not shrink.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    append(out, pngChunk("IDAT", packed));
    append(out, pngChunk("IEND", {}));
    return out;
}

Bytes PictureFileBytes::byteRun(const Bytes& data) {
    Bytes out;
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        // Runs stop at 128, the most that one count byte can repeat.
        while (i + run < data.size() && data[i + run] == data[i] && run < 128) {
            ++run;
        }
        if (run > 1) {
            // 257 - run, read as a signed byte, is 1 - run, which means repeat the next byte run
            // times; {7, 7, 7, 9} gives 254 7 0 9.
            append(out, {static_cast<std::uint8_t>(257 - run), data[i]});
        } else {
            // A lone byte becomes a literal run of one: count 0, then the byte.
            out.push_back(0);
            out.push_back(data[i]);
        }
        i += run;
    }
    return out;
}

Bytes PictureFileBytes::pcxRuns(const Bytes& data) {
    Bytes out;
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        // At most 63, because the count must fit in the low six bits of the run byte.
        while (i + run < data.size() && data[i + run] == data[i] && run < 63) {
            ++run;
        }
        // A lone byte of 0xC0 or more would be read as a run byte, so it too goes out as a run of
        // one. 0xC5 becomes C1 C5, while {3, 3, 3} becomes C3 03.
        if (run > 1 || data[i] >= 0xc0) {
            append(out, {static_cast<std::uint8_t>(0xc0 | run), data[i]});
        } else {
            out.push_back(data[i]);
        }
        i += run;
    }
    return out;
}

} // namespace partsprite::test
