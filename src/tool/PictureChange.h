#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace partsprite {

class FolderChange;
struct ImportedPicture;
struct SheetFolder;

/// What `sheets` and `background` share to change a data folder's pictures: the folder read, a
/// change written as a whole, pictures brought in and refusals told, each on `err` under the name
/// of the command.
class PictureChange {
public:
    PictureChange(std::string commandName, std::ostream& errors)
        : command(std::move(commandName)), err(errors) {}

    /// Reads `folder`, runs `edit` on it (0 when its change is ready, else the status of a refusal
    /// it has reported) and writes the change as a whole; 0, or the status after reporting why not.
    int change(const std::string& folder, const std::function<int(SheetFolder&, FolderChange&)>& edit);
    /// Reads `picture` into `imported`; 0, or 1 (no picture) or 2 (unreadable) after reporting it.
    int import(const std::string& picture, ImportedPicture& imported);
    /// Reports `message` and returns `status`.
    int fail(int status, const std::string& message);

private:
    std::string command;
    std::ostream& err;
};

} // namespace partsprite
