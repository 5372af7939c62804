#include "tool/FolderChange.h"

#include "app/DatafileContents.h"

namespace partsprite {

bool FolderChange::stageData(const DatafileContents& contents) {
    data.emplace(files.data);
    if (!data->ok() || !contents.writeTo(*data) || !data->finish()) {
        error = "cannot write " + files.data + ": " + data->error();
        return false;
    }
    const std::string problem = DatafileContents::readBackProblem(data->temporaryPath());
    if (!problem.empty()) {
        error = "cannot write " + files.data + ": what was written does not read back (" + problem + ")";
        return false;
    }
    return true;
}

bool FolderChange::stageText(const std::string& name, const std::string& text) {
    StagedFile& staged = texts.emplace_back(name);
    if (!staged.ok() || !staged.write(text) || !staged.finish()) {
        error = "cannot write " + name + ": " + staged.error();
        return false;
    }
    return true;
}

bool FolderChange::commit() {
    if (data && !data->commit()) {
        error = "cannot write " + files.data + ": " + data->error();
        return false;
    }
    for (StagedFile& staged : texts) {
        if (!staged.commit()) {
            error = "cannot write " + staged.target().string() + ": " + staged.error();
            return false;
        }
    }
    return true;
}

} // namespace partsprite
