#pragma once

#include <gif_lib.h>

#include <memory>
#include <string>

namespace partsprite::test {

struct GifDeleter {
    void operator()(GifFileType* gif) const;
};

/// A GIF file read whole by giflib, every image's pixels decoded.
using DecodedGif = std::unique_ptr<GifFileType, GifDeleter>;

/// Reads `path` with giflib; null, with the test failed and giflib's reason said, when it cannot.
DecodedGif decodedGif(const std::string& path);

} // namespace partsprite::test
