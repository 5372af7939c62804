#pragma once

#include "data/AllOrNothingWrite.h"
#include "folder/DatafileContents.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The folder's files as the editor last saw them on disk: what each held when it was opened or
/// last saved, so that a change by another program is noticed before a save overwrites it, and
/// what the loader lost of each text, which only the first save over that file loses for good.
/// Writes them all or none.
class FolderOnDisk {
public:
    /// The text files by their positions in `textNames`, and the datafile `dataName`, as the user
    /// named them.
    FolderOnDisk(std::vector<std::string> textNames, std::string dataName);

    /// Takes what the files hold now as what was opened; the datafile only when `withData`, for a
    /// datafile that could not be read is never written.
    void open(bool withData);
    /// Whether text file `file` was there when opened, or was written since.
    bool holds(std::size_t file) const { return onDisk[file].has_value(); }
    /// Notes that the loader lost `line` of text file `file`.
    void addLoss(std::size_t file, std::string line);

    /// What the loader lost of the files that no save has overwritten yet, one line each.
    std::vector<std::string> unconfirmedLosses() const;
    /// The files whose contents on disk differ from what was opened or last saved. Reads them.
    std::vector<std::string> changedOnDisk() const;
    /// Why a save must ask before it overwrites: the files another program changed, named; empty
    /// when none was.
    std::string outsideChanges() const;

    /// Writes `texts` (one per text file; none leaves that file alone) and, when given, `data`,
    /// written first through the library and read back as the program loads it, all or none.
    /// Empty on success, with `written` naming the files in the order written; otherwise why, with
    /// every file as it was.
    std::string save(const std::vector<std::optional<std::string>>& texts, const DatafileContents* data,
                     AllOrNothingWrite::BeforeReplace beforeReplace, std::vector<std::string>& written);

private:
    std::vector<std::string> names;
    std::string dataName;
    /// The contents opened or last saved; none when there was no file.
    std::vector<std::optional<std::string>> onDisk;
    std::vector<std::vector<std::string>> losses;
    std::vector<bool> overwritten;
    std::optional<std::string> dataOnDisk;
};

} // namespace partsprite
