#include "folder/DataFiles.h"

#include <filesystem>

namespace partsprite {

DataFiles DataFiles::inFolder(const std::string& folder) {
    DataFiles files;
    if (folder.empty() || folder == ".") {
        return files;
    }
    const std::filesystem::path root(folder);
    files.parts = (root / files.parts).string();
    files.sprites = (root / files.sprites).string();
    files.data = (root / files.data).string();
    files.animations = (root / files.animations).string();
    return files;
}

} // namespace partsprite
