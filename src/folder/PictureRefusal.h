#pragma once

#include <stdexcept>
#include <string>

namespace partsprite {

/// Why a picture file is not brought in, thrown by the decoders: a phrase to follow the file's
/// name ("the BMP ends before its pixels do"), never a crash or a guess at what is missing.
class PictureRefusal : public std::runtime_error {
public:
    explicit PictureRefusal(const std::string& reason) : std::runtime_error(reason) {}
};

} // namespace partsprite
