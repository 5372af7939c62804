// Any bytes as a picture file of one format, which PICTURE_EXTENSION names (one target is built
// for each format, so that a campaign can dwell on one): the decoder must end, stay in bounds and
// within the limits, and give either a 24-bit bitmap of at most the most pixels, or a reason and
// no bitmap.
#include "fuzz/FuzzInput.h"

#include "folder/PictureCanvas.h"
#include "folder/PictureImport.h"

#include <allegro.h>

#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace partsprite;
    std::unique_ptr<BITMAP, BitmapDeleter> bitmap;
    const std::string reason =
        decodePicture(PICTURE_EXTENSION, std::span<const std::uint8_t>(bytes, size), bitmap);
    if (reason.empty() == (bitmap == nullptr)) {
        std::abort();
    }
    if (bitmap != nullptr && (bitmap_color_depth(bitmap.get()) != 24 || bitmap->w < 1 || bitmap->h < 1 ||
                              static_cast<long long>(bitmap->w) * bitmap->h > PictureCanvas::mostPixels)) {
        std::abort();
    }
    return 0;
}
