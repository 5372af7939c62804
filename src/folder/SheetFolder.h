#pragma once

#include "folder/DataFiles.h"
#include "folder/DatafileContents.h"
#include "folder/Finding.h"
#include "sprite/SpritePart.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// A folder's datafile and catalogue, read for a change of its pictures through the guards the
/// check reads with: no special file or file too large is opened for reading, a catalogue that
/// cannot be read is not taken for an empty one, and a damaged count is not followed into
/// records the file does not hold.
struct SheetFolder {
    DataFiles files;
    /// The datafile's entries as stored.
    DatafileContents contents;
    /// The catalogue's parts in file order, as the program's loader reads them.
    std::vector<SpritePart> parts;

    explicit SheetFolder(const std::string& folder) : files(DataFiles::inFolder(folder)) {}

    /// Reads the datafile and the catalogue (a folder without a catalogue has no parts). Empty, or
    /// the one line that says why not ("cannot read PATH: reason").
    std::string read();

    /// What the program's loader makes of the catalogue's text that its own writer would not
    /// write back: a rewrite of the catalogue from `parts` would lose or make up that much. Runs
    /// the check on the folder; empty when nothing would be lost.
    std::vector<Finding> rewriteLosses() const;

    /// "ID NAME" of every part on entry `entry`, in file order.
    std::vector<std::string> partsOn(std::size_t entry) const;

    /// The sheet `indexText` names, a bitmap entry after the background; none with `refusal` set
    /// (pointing at the background's own command with `backgroundHint`) when it names none.
    std::optional<std::size_t> sheetAt(const std::string& indexText, bool backgroundHint,
                                       std::string& refusal) const;
};

} // namespace partsprite
