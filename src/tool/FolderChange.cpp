#include "tool/FolderChange.h"

#include "app/DatafileContents.h"
#include "data/StagedFile.h"
#include "data/WholeFile.h"

#include <utility>

namespace partsprite {

bool FolderChange::stageData(const DatafileContents& contents) {
    // Written to a staged file of its own first, so that what the library reads back is the very
    // bytes that are then put in place.
    StagedFile written(files.data);
    if (!written.ok() || !contents.writeTo(written) || !written.finish()) {
        error = "cannot write " + files.data + ": " + written.error();
        return false;
    }
    const std::string problem = DatafileContents::readBackProblem(written.temporaryPath());
    if (!problem.empty()) {
        error = "cannot write " + files.data + ": what was written does not read back (" + problem + ")";
        return false;
    }
    WholeFile bytes = WholeFile::read(written.temporaryPath().c_str());
    if (!bytes.error.empty()) {
        error = "cannot write " + files.data + ": what was written cannot be read back (" + bytes.error + ")";
        return false;
    }
    staged.insert(staged.begin(), AllOrNothingWrite::File{files.data, std::move(bytes.text)});
    return true;
}

bool FolderChange::stageText(const std::string& name, const std::string& text) {
    staged.push_back(AllOrNothingWrite::File{name, text});
    return true;
}

bool FolderChange::commit() {
    error = AllOrNothingWrite::write(staged);
    return error.empty();
}

} // namespace partsprite
