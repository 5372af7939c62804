#include "tool/PictureFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace partsprite {

namespace {

std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return extension;
}

} // namespace

bool isPictureName(const std::string& path) {
    const std::string extension = lowerExtension(path);
    return extension == ".png" || extension == ".bmp" || extension == ".pcx" || extension == ".tga";
}

std::string savePicture(BITMAP* picture, const std::string& path) {
    const std::filesystem::path target(path);
    if (target.has_filename() && std::filesystem::is_directory(target)) {
        return "it is a folder";
    }
    // The temporary name keeps the extension, by which save_bitmap picks the format.
    std::filesystem::path temporary = target;
    // Appended piece by piece: GCC 12 at -O3 takes the chained operator+ for an overlapping copy.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".partial";
    hidden += target.extension().string();
    temporary.replace_filename(hidden);
    PALETTE palette;
    get_palette(palette);
    errno = 0;
    if (save_bitmap(temporary.string().c_str(), picture, palette) != 0) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "the library could not write it";
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return reason;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return error.message();
    }
    return {};
}

} // namespace partsprite
