#include "tool/PictureChange.h"

#include "data/FolderLock.h"
#include "folder/FolderChange.h"
#include "folder/PictureImport.h"
#include "folder/SheetFolder.h"
#include "tool/ToolUsage.h"

#include <filesystem>
#include <system_error>

namespace partsprite {

int PictureChange::fail(int status, const std::string& message) {
    err << programName << " " << command << ": " << message << '\n';
    return status;
}

int PictureChange::change(const std::string& folderName,
                          const std::function<int(SheetFolder&, FolderChange&)>& edit) {
    // Held from the read to the last rename: a second change of the folder waits for it and then
    // reads what this one wrote, so that neither is lost.
    const FolderLock lock(folderName);
    if (lock.busy()) {
        return fail(2, lock.error());
    }
    if (!lock.note().empty()) {
        err << programName << " " << command << ": " << lock.note() << '\n';
    }
    SheetFolder folder(folderName);
    if (const std::string error = folder.read(); !error.empty()) {
        return fail(2, error);
    }
    FolderChange change(folder.files);
    if (const int refused = edit(folder, change); refused != 0) {
        return refused;
    }
    if (!change.stageData(folder.contents) || !change.commit()) {
        return fail(2, change.error);
    }
    return 0;
}

int PictureChange::import(const std::string& picture, ImportedPicture& imported) {
    const std::string problem = importPicture(picture, imported);
    if (problem.empty()) {
        return 0;
    }
    // A file that is there but no picture is refused; one that cannot be read at all is a failure.
    std::error_code failure;
    return fail(std::filesystem::is_regular_file(picture, failure) ? 1 : 2, problem);
}

} // namespace partsprite
