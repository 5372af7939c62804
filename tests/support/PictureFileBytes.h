#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace partsprite::test {

/// Picture files of every format that can be brought in, made byte by byte, so that a test can
/// give a decoder any header, table or run-length data, damaged or not.
class PictureFileBytes {
public:
    using Bytes = std::vector<std::uint8_t>;
    struct Colour {
        std::uint8_t r;
        std::uint8_t g;
        std::uint8_t b;
    };

    /// A BMP with the 40-byte header: `pixels` as stored after the colour table.
    static Bytes bmp(std::int32_t width, std::int32_t height, int bits, int compression,
                     const std::vector<Colour>& palette, const Bytes& pixels);
    /// A TGA of image `type`; a colour map of `mapLength` entries of `mapBits` bits is written
    /// with `map`'s entries first and zeros after.
    static Bytes tga(int type, int width, int height, int bits, int descriptor, const Bytes& pixels,
                     const std::vector<Colour>& map = {}, int mapLength = 0, int mapBits = 24);
    /// A run-length encoded PCX of 8-bit `planes`, lines of `lineBytes`, the `encoded` data and,
    /// when `palette` is not empty, the 256-colour table at the end.
    static Bytes pcx(int width, int height, int planes, int lineBytes, const Bytes& encoded,
                     const std::vector<Colour>& palette);
    /// An IFF ILBM (or PBM when `chunky`) with BMHD, CMAP of `colours` and BODY.
    static Bytes lbm(bool chunky, int width, int height, int planes, int compression,
                     const std::vector<Colour>& colours, const Bytes& body);
    /// A PNG with IHDR, `beforeData` chunks (type and data), one IDAT of `rows` compressed and
    /// IEND, every CRC right; `interlaced` marks it Adam7 in IHDR (`rows` then hold the passes).
    static Bytes png(std::uint32_t width, std::uint32_t height, int depth, int colourType, const Bytes& rows,
                     const std::vector<std::pair<std::string, Bytes>>& beforeData = {},
                     bool interlaced = false);
    /// One PNG chunk, CRC included.
    static Bytes pngChunk(const std::string& type, const Bytes& data);
    /// ByteRun1 of `data`, as LBM packs it, in runs of at most 128.
    static Bytes byteRun(const Bytes& data);
    /// PCX's run-length encoding of `data`.
    static Bytes pcxRuns(const Bytes& data);

    static std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }
};

} // namespace partsprite::test
