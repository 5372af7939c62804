#include "folder/FolderOnDisk.h"

#include "data/StagedFile.h"
#include "data/WholeFile.h"

#include <utility>

namespace partsprite {

namespace {

// The file's contents, or none when it cannot be read (it does not exist, say).
std::optional<std::string> contentsOf(const std::string& path) {
    WholeFile whole = WholeFile::read(path.c_str());
    return whole.error.empty() ? std::optional<std::string>(std::move(whole.text)) : std::nullopt;
}

} // namespace

FolderOnDisk::FolderOnDisk(std::vector<std::string> textNames, std::string data)
    : names(std::move(textNames)), dataName(std::move(data)), onDisk(names.size()), losses(names.size()),
      overwritten(names.size(), false) {}

void FolderOnDisk::open(bool withData) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        onDisk[i] = contentsOf(names[i]);
    }
    if (withData) {
        dataOnDisk = contentsOf(dataName);
    }
}

void FolderOnDisk::addLoss(std::size_t file, std::string line) {
    losses[file].push_back(std::move(line));
}

std::vector<std::string> FolderOnDisk::unconfirmedLosses() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!overwritten[i]) {
            lines.insert(lines.end(), losses[i].begin(), losses[i].end());
        }
    }
    return lines;
}

std::vector<std::string> FolderOnDisk::changedOnDisk() const {
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (contentsOf(names[i]) != onDisk[i]) {
            changed.push_back(names[i]);
        }
    }
    if (dataOnDisk && contentsOf(dataName) != dataOnDisk) {
        changed.push_back(dataName);
    }
    return changed;
}

std::string FolderOnDisk::outsideChanges() const {
    const std::vector<std::string> changed = changedOnDisk();
    if (changed.empty()) {
        return {};
    }
    std::string named;
    for (const std::string& name : changed) {
        named += (named.empty() ? "" : " and ") + name;
    }
    return named + (changed.size() == 1 ? " was" : " were") +
           " changed by another program since it was opened or saved";
}

std::string FolderOnDisk::save(const std::vector<std::optional<std::string>>& texts,
                               const DatafileContents* data, AllOrNothingWrite::BeforeReplace beforeReplace,
                               std::vector<std::string>& written) {
    AllOrNothingWrite change;
    written.clear();
    std::optional<std::string> dataWritten;
    if (data != nullptr) {
        // Written through the library's packfile routines to a staged file and read back as the
        // program loads it, then that very file is put in place beside the texts by the same
        // all-or-nothing write.
        StagedFile staged(dataName);
        if (!staged.ok() || !data->writeTo(staged) || !staged.flush()) {
            return "cannot write " + dataName + ": " + staged.error();
        }
        // To the disk while the child reads it back, as a change of the tool's does.
        bool finished = false;
        const std::string problem =
            DatafileContents::readBackProblem(staged.temporaryPath(), [&] { finished = staged.finish(); });
        if (!finished) {
            return "cannot write " + dataName + ": " + staged.error();
        }
        // Its bytes are what the look for changes by other programs compares with later.
        WholeFile bytes = problem.empty() ? WholeFile::read(staged.temporaryPath().c_str()) : WholeFile{};
        if (!problem.empty() || !bytes.error.empty()) {
            return "cannot write " + dataName + ": what was written does not read back (" +
                   (problem.empty() ? bytes.error : problem) + ")";
        }
        dataWritten = std::move(bytes.text);
        change.add(dataName, std::move(staged));
        written.push_back(dataName);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (texts[i]) {
            change.add(AllOrNothingWrite::File{names[i], *texts[i]});
            written.push_back(names[i]);
        }
    }
    if (std::string failed = change.commit(beforeReplace); !failed.empty()) {
        written.clear();
        return failed;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (texts[i]) {
            overwritten[i] = true;
            onDisk[i] = texts[i];
        }
    }
    if (dataWritten) {
        dataOnDisk = std::move(dataWritten);
    }
    return {};
}

} // namespace partsprite
