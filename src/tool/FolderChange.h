#pragma once

#include "data/StagedFile.h"
#include "tool/DataFiles.h"

#include <optional>
#include <string>
#include <vector>

namespace partsprite {

class DatafileContents;

/// One change of a data folder, written as a whole: the datafile and any text files are staged
/// beside their targets first, the datafile read back by the walk and by the library's reader in
/// a child process, and only then are all of them put in place. Dropped before `commit`, it
/// leaves every old file as it was.
class FolderChange {
public:
    explicit FolderChange(DataFiles folderFiles) : files(std::move(folderFiles)) {}

    /// Stages `contents` as the folder's datafile; false with `error` set when it could not be
    /// written or does not read back whole.
    bool stageData(const DatafileContents& contents);
    /// Stages `text` as the file `name`; false with `error` set when it could not be written.
    bool stageText(const std::string& name, const std::string& text);
    /// Puts every staged file in place, the datafile first; false with `error` set on a failure.
    bool commit();

    /// Why the last step failed ("cannot write FILE: no space left on the device").
    std::string error;

private:
    DataFiles files;
    std::optional<StagedFile> data;
    std::vector<StagedFile> texts;
};

} // namespace partsprite
