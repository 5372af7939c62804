/*
 * Opens and fully decodes a GIF with giflib for tests, returning an owning pointer whose deleter
 * closes the handle; on failure it fails the current test and returns null.
 */
#include "tool/DecodedGif.h"

#include <gtest/gtest.h>

namespace partsprite::test {

void GifDeleter::operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
}

DecodedGif decodedGif(const std::string& path) {
    int error = 0;
    DecodedGif gif(DGifOpenFileName(path.c_str(), &error));
    if (gif == nullptr || DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot read " << path << ": " << GifErrorString(error);
        return nullptr;
    }
    return gif;
}

} // namespace partsprite::test
