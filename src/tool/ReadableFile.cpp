#include "tool/ReadableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace partsprite {

std::string unreadableReason(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "no such file";
    }
    // The program's loaders would read a folder as an empty file; say what it is instead.
    if (status.type() == std::filesystem::file_type::directory) {
        return "it is a folder, not a file";
    }
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return std::strerror(errno);
    }
    std::fclose(file);
    return {};
}

} // namespace partsprite
