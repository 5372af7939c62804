// The PNG decoder of PictureDecoders.h, over libpng.
#include "folder/PictureCanvas.h"
#include "folder/PictureDecoders.h"
#include "folder/PictureRefusal.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace partsprite {

namespace {

// What libpng reads from, and the reason of its last error, kept where its jump back cannot lose it.
struct Source {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    char reason[200] = {};
};

void readSource(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) {
        png_error(png, "the PNG file ends before its pixels do (cut short?)");
    }
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
}

void failed(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::strncpy(source->reason, message, sizeof source->reason - 1);
    png_longjmp(png, 1);
}

void warned(png_structp, png_const_charp) {
    // Warnings are of what libpng reads past (an unknown chunk's flaw, a colour profile's): the
    // pixels stand, and the tool prints only its own lines.
}

// The steps that libpng may jump back from hold no object with a destructor, which the jump would
// skip: each is a function of its own with its setjmp, the bitmap and the rows made outside them.
// Each returns false when libpng failed, the reason then in the source.
bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return true;
}

// To 8 bits a channel, RGB or RGBA: palettes, low-bit grey and the transparency chunk expanded,
// with no gamma applied, so that every colour is the one the file holds (a paletted picture's too).
bool askForRgb(png_structp png, png_infop info, png_size_t& rowBytes, int& channels) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rowBytes = png_get_rowbytes(png, info);
    channels = png_get_channels(png, info);
    return true;
}

bool readPixels(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    // The end too, so that a file cut after its pixels is refused as every cut-short file is.
    png_read_end(png, info);
    return true;
}

// A picture that is not interlaced is read a row at a time, each put on the canvas as it comes,
// so that the picture is not held a second time at its channels' size (12 MiB more for a
// 2048x2048 sheet, and the time to touch them); an interlaced one needs every row at once.
bool readRowByRow(png_structp png, png_infop info, std::span<png_byte> row, int channels,
                  PictureCanvas& canvas) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int y = 0; y < canvas.height(); ++y) {
        png_read_row(png, row.data(), nullptr);
        canvas.putRow(y, row, channels);
    }
    png_read_end(png, info);
    return true;
}

class ReadStruct {
public:
    explicit ReadStruct(Source& source)
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, failed, warned)),
          info(png == nullptr ? nullptr : png_create_info_struct(png)) {}
    ~ReadStruct() { png_destroy_read_struct(&png, info == nullptr ? nullptr : &info, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

constexpr std::size_t signatureSize = 8;
// Where the header chunk puts the width and the height, right after the signature.
constexpr std::size_t widthAt = 16;
constexpr std::size_t heightAt = 20;

std::uint32_t be32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// Why libpng stopped, in the words the other formats' refusals use where they apply: a cut-short
// file, or a size in the header that is no picture (which libpng refuses before it reads on).
[[noreturn]] void refuse(const Source& source, std::span<const std::uint8_t> bytes) {
    const std::string reason = source.reason;
    if (reason.find("cut short") != std::string::npos) {
        throw PictureRefusal(reason);
    }
    if (reason.find("IHDR") != std::string::npos && bytes.size() >= heightAt + 4) {
        PictureCanvas::check(be32(bytes, widthAt), be32(bytes, heightAt));
    }
    throw PictureRefusal("it is a damaged PNG (" + reason + ")");
}
// Text and other chunks libpng keeps are held to this, so that no chunk asks for much memory.
constexpr png_alloc_size_t mostChunkBytes = 8 * 1024 * 1024;
constexpr png_uint_32 mostCachedChunks = 1000;

} // namespace

std::unique_ptr<BITMAP, BitmapDeleter> decodePng(std::span<const std::uint8_t> bytes) {
    // A file that begins as a PNG does but ends within the signature is a PNG cut short.
    if (bytes.empty() || png_sig_cmp(bytes.data(), 0, std::min(bytes.size(), signatureSize)) != 0) {
        throw PictureRefusal("it is not a PNG picture (it does not begin with the PNG signature)");
    }
    Source source{bytes.data(), bytes.size(), 0, {}};
    ReadStruct read(source);
    if (read.info == nullptr) {
        throw PictureRefusal("there is no memory to read it");
    }
    // libpng refuses a larger size in the header itself, before it allocates anything for it.
    png_set_user_limits(read.png, static_cast<png_uint_32>(PictureCanvas::mostSide),
                        static_cast<png_uint_32>(PictureCanvas::mostSide));
    png_set_chunk_malloc_max(read.png, mostChunkBytes);
    png_set_chunk_cache_max(read.png, mostCachedChunks);
    png_set_read_fn(read.png, &source, readSource);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!readHeader(read.png, read.info, width, height)) {
        refuse(source, bytes);
    }
    PictureCanvas::check(width, height);
    png_size_t rowBytes = 0;
    int channels = 0;
    if (!askForRgb(read.png, read.info, rowBytes, channels)) {
        refuse(source, bytes);
    }
    if (channels != 3 && channels != 4) {
        throw PictureRefusal("its " + std::to_string(channels) + " channels are of no PNG kind that is read");
    }
    PictureCanvas canvas(width, height);
    if (png_get_interlace_type(read.png, read.info) == PNG_INTERLACE_NONE) {
        std::vector<png_byte> row(rowBytes);
        if (!readRowByRow(read.png, read.info, row, channels, canvas)) {
            refuse(source, bytes);
        }
        return canvas.take();
    }
    std::vector<png_byte> pixels(rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = pixels.data() + y * rowBytes;
    }
    if (!readPixels(read.png, read.info, rows.data())) {
        refuse(source, bytes);
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        canvas.putRow(static_cast<int>(y), {rows[y], rowBytes}, channels);
    }
    return canvas.take();
}

} // namespace partsprite
