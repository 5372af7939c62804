#pragma once

#include "folder/DataFiles.h"
#include "folder/DatafileContents.h"
#include "sprite/SpritePart.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

class FolderChange;
struct ImportedPicture;

/// What `sheets` and `background` share to change a data folder's pictures: the folder read, a
/// change written as a whole, pictures brought in and refusals told, each on `err` under the name
/// of the command.
class PictureChange {
public:
    /// A folder's datafile and catalogue, read for a change of its pictures.
    struct Folder {
        DataFiles files;
        DatafileContents contents;
        std::vector<SpritePart> parts;

        explicit Folder(const std::string& folder) : files(DataFiles::inFolder(folder)) {}

        /// Reads the datafile as stored and the catalogue; false with `error` set when the datafile
        /// cannot be read.
        bool read(std::string& error);
        /// The parts on entry `entry`, as "ID NAME".
        std::vector<std::string> partsOn(std::size_t entry) const;
        /// The sheet `indexText` names, a bitmap entry after the background; none with `refusal`
        /// set (pointing at the background's own command with `backgroundHint`) when it names none.
        std::optional<std::size_t> sheetAt(const std::string& indexText, bool backgroundHint,
                                           std::string& refusal) const;
    };

    PictureChange(std::string commandName, std::ostream& errors)
        : command(std::move(commandName)), err(errors) {}

    /// Reads `folder`, runs `edit` on it (0 when its change is ready, else the status of a refusal
    /// it has reported) and writes the change as a whole; 0, or the status after reporting why not.
    int change(const std::string& folder, const std::function<int(Folder&, FolderChange&)>& edit);
    /// Reads `picture` into `imported`; 0, or 1 (no picture) or 2 (unreadable) after reporting it.
    int import(const std::string& picture, ImportedPicture& imported);
    /// Reports `message` and returns `status`.
    int fail(int status, const std::string& message);

private:
    std::string command;
    std::ostream& err;
};

} // namespace partsprite
