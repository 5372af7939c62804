#include "tool/StagedPngWriter.h"

#include "data/StagedFile.h"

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

} // namespace partsprite
