/*
 * Turns an errno value into the wording of the programs' messages: a few common codes get fixed
 * phrases, zero gets a generic one, and any other code takes the library's text with its first
 * letter lowered.
 */
#include "data/SystemCause.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace partsprite {

std::string systemCause(int code) {
    switch (code) {
    case 0:
        // A library that failed without setting errno; saying "success" would mislead.
        return "an unknown failure";
    case ENOSPC:
        return "no space left on the device";
    case EDQUOT:
        return "the disk quota is used up";
    case EFBIG:
        return "the file would be larger than allowed";
    case EROFS:
        return "the file system is read-only";
    case EIO:
        return "an input/output error";
    default:
        break;
    }
    std::string cause = std::strerror(code);
    if (!cause.empty()) {
        // Lowered so that the cause reads mid-sentence, as after "no random name can be picked: ".
        cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
    }
    return cause;
}

} // namespace partsprite
