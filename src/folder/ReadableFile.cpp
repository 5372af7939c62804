/*
 * Both reasons come from WholeFile: one from its check, one from reading the whole file.
 */
#include "folder/ReadableFile.h"

#include "data/WholeFile.h"

namespace partsprite {

std::string unreadableReason(const std::string& path) {
    return WholeFile::problem(path.c_str());
}

std::string unreadableTextReason(const std::string& path) {
    return WholeFile::read(path.c_str()).error;
}

} // namespace partsprite
