/*
 * Fills a DataFiles with each listed file's default name joined under the given folder.
 */
#include "folder/DataFiles.h"

#include "folder/FolderFiles.h"

#include <filesystem>

namespace partsprite {

DataFiles DataFiles::inFolder(const std::string& folder) {
    DataFiles files;
    // Empty or "." keeps the bare default names rather than joining them to the folder.
    if (folder.empty() || folder == ".") {
        return files;
    }
    const std::filesystem::path root(folder);
    for (const FolderFile& file : FolderFiles::rows()) {
        files.*file.path = (root / file.defaultName).string();
    }
    return files;
}

} // namespace partsprite
