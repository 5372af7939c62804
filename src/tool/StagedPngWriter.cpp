#include "tool/StagedPngWriter.h"

#include "data/StagedFile.h"

#include <csetjmp>

namespace partsprite {

namespace {

void writeStaged(png_structp png, png_bytep bytes, png_size_t size) {
    if (!static_cast<StagedFile*>(png_get_io_ptr(png))->write(bytes, size)) {
        png_error(png, "write failed");
    }
}

// The staged file flushes and syncs when it is committed.
void flushNothing(png_structp) {}

// The staged file holds the cause of a failed write; libpng's own text is not wanted.
void fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void warnNothing(png_structp, png_const_charp) {}

} // namespace

png_structp stagedPngWriter(StagedFile& file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, warnNothing);
    if (png != nullptr) {
        png_set_write_fn(png, &file, writeStaged, flushNothing);
    }
    return png;
}

// Apart from the callers' work, since libpng reports a failure by a jump back here.
bool encodeStagedPng(StagedFile& file, int width, int height, int colourType,
                     const std::function<const std::uint8_t*(int)>& rowAt) {
    png_structp png = stagedPngWriter(file);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rowAt(y);
        if (row == nullptr) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_write_row(png, const_cast<png_bytep>(row));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace partsprite
