#include "folder/FolderChange.h"

#include "data/StagedFile.h"
#include "folder/DatafileContents.h"

#include <utility>

namespace partsprite {

bool FolderChange::stageData(const DatafileContents& contents) {
    // What the library reads back is the very file that is then put in place.
    StagedFile written(files.data);
    if (!written.ok() || !contents.writeTo(written) || !written.flush()) {
        error = "cannot write " + files.data + ": " + written.error();
        return false;
    }
    // The bytes go to the disk while the child reads them back; the file is renamed only once
    // both are done, and not at all when either fails.
    bool finished = false;
    const std::string problem =
        DatafileContents::readBackProblem(written.temporaryPath(), [&] { finished = written.finish(); });
    if (!finished) {
        error = "cannot write " + files.data + ": " + written.error();
        return false;
    }
    if (!problem.empty()) {
        error = "cannot write " + files.data + ": what was written does not read back (" + problem + ")";
        return false;
    }
    data.emplace(std::move(written));
    return true;
}

bool FolderChange::stageText(const std::string& name, const std::string& text) {
    texts.push_back(AllOrNothingWrite::File{name, text});
    return true;
}

bool FolderChange::commit() {
    AllOrNothingWrite change;
    if (data) {
        change.add(files.data, std::move(*data));
        data.reset();
    }
    for (AllOrNothingWrite::File& text : texts) {
        change.add(std::move(text));
    }
    texts.clear();
    error = change.commit();
    return error.empty();
}

} // namespace partsprite
