#pragma once

#include "data/AllOrNothingWrite.h"
#include "data/StagedFile.h"
#include "folder/DataFiles.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

class DatafileContents;

/// One change of a data folder, written as a whole: the datafile is written and read back by the
/// walk and by the library's reader in a child process, then it and any text files are put in
/// place together, so that afterwards every file is new or every file is as it was. Dropped
/// before `commit`, it leaves every old file as it was.
class FolderChange {
public:
    explicit FolderChange(DataFiles folderFiles) : files(std::move(folderFiles)) {}

    /// Stages `contents` as the folder's datafile; false with `error` set when it could not be
    /// written or does not read back whole.
    bool stageData(const DatafileContents& contents);
    /// Stages `text` as the file `name`, to be written by `commit`. Always true.
    bool stageText(const std::string& name, const std::string& text);
    /// Puts every staged file in place, all or nothing; false with `error` set on a failure, when
    /// every file is as it was.
    bool commit();

    /// Why the last step failed ("cannot write FILE: no space left on the device").
    std::string error;

private:
    DataFiles files;
    // Put in place before the texts: a text naming a new sheet must not stand beside the old
    // datafile.
    std::optional<StagedFile> data;
    std::vector<AllOrNothingWrite::File> texts;
};

} // namespace partsprite
