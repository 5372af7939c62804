/*
 * Words why a stat mode is no plain file, trying folder, pipe, device and socket in turn.
 */
#include "data/NotAPlainFile.h"

#include <sys/stat.h>

namespace partsprite {

std::string notAPlainFile(mode_t mode, const char* folderWording) {
    if (S_ISDIR(mode)) {
        return folderWording;
    }
    if (S_ISFIFO(mode)) {
        return "it is a pipe, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a file";
    }
    // A symbolic link, or any other kind, lands here.
    return "it is not a plain file";
}

} // namespace partsprite
