#pragma once

#include "folder/DataFiles.h"
#include "folder/Finding.h"

#include <allegro.h>

#include <string>
#include <utility>
#include <vector>

namespace partsprite {

/// The check of a data folder as the editor holds it. What the check reads in place of a text
/// file (what a save would write, or an empty list for a file not on disk yet) is staged beside
/// the file, where no one can plant it, and the findings name the user's files, never the stand-ins.
/// Runs inside QuietLoads, which its caller holds; needs the library started, as the check reads
/// the datafile.
class FolderCheck {
public:
    /// One text file of the folder.
    struct Text {
        std::string DataFiles::*file = nullptr;
        /// Not on disk while the folder needs it: a warning says that the first save creates it.
        bool missing = false;
        /// What the check reads in the file's place; ignored by `checkOpened`.
        std::string text;
    };

    /// Checks `files`; `data`, when given, is `files.data` already loaded and refused by nothing,
    /// used instead of loading it again (not owned; must outlive the check).
    FolderCheck(DataFiles checked, DATAFILE* loaded) : files(std::move(checked)), data(loaded) {}

    /// Checks the files as they are on disk, a missing one read as an empty stand-in whose own
    /// findings say nothing of the user's files and are dropped. False when the check cannot run;
    /// the reasons are then in `findings` as errors.
    bool checkOpened(const std::vector<Text>& texts);
    /// Checks each of `texts` in its file's place (the others as they are on disk). False when a
    /// stand-in cannot be made or the check cannot run; the reasons are then in `findings` as errors.
    bool checkEdited(const std::vector<Text>& texts);

    /// The findings of the last check, missing files first.
    std::vector<Finding> findings;

private:
    /// Runs the check on `checked` (the files or their stand-ins), with a warning for each file of
    /// `missing` and without the findings about the files named in `standIns`.
    bool run(const DataFiles& checked, const std::vector<std::string>& missing,
             const std::vector<std::string>& standIns);

    DataFiles files;
    DATAFILE* data = nullptr;
};

} // namespace partsprite
