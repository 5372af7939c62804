#include "data/AllOrNothingWrite.h"

#include "data/HeldSignals.h"
#include "data/SaveTarget.h"
#include "data/StagedFile.h"
#include "data/StaleTemporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace partsprite {

namespace {

std::string reason(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// A hard link to `file` under a fresh name beside it, claimed as in use (see StaleTemporaries)
// through `claim`, which the caller closes once the link is gone. link() never follows or replaces
// what is at the new name, so a name taken (or planted) is only tried again with another.
std::optional<std::filesystem::path> linkBeside(const std::filesystem::path& file, int& claim,
                                                std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::optional<std::string> fresh =
            StaleTemporaries::freshName(file.filename().string(), StaleTemporaries::Kind::kept);
        if (!fresh) {
            error = reason(errno);
            return std::nullopt;
        }
        const std::filesystem::path name = file.parent_path() / *fresh;
        if (::link(file.c_str(), name.c_str()) == 0) {
            claim = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (claim >= 0) {
                StaleTemporaries::claim(claim);
            }
            return name;
        }
        if (errno != EEXIST) {
            error = reason(errno);
            return std::nullopt;
        }
    }
    error = reason(EEXIST);
    return std::nullopt;
}

} // namespace

void AllOrNothingWrite::add(File file) {
    entries.push_back(Entry{std::move(file.name), std::move(file.text), std::nullopt});
}

void AllOrNothingWrite::add(std::string name, StagedFile staged) {
    entries.push_back(Entry{std::move(name), {}, std::move(staged)});
}

std::string AllOrNothingWrite::write(const std::vector<File>& files, BeforeReplace beforeReplace) {
    AllOrNothingWrite change;
    for (const File& file : files) {
        change.add(file);
    }
    return change.commit(beforeReplace);
}

std::string AllOrNothingWrite::commit(BeforeReplace beforeReplace) {
    // Taken, so that what is staged is removed however this ends, and a second commit writes nothing.
    std::vector<Entry> files = std::move(entries);
    entries.clear();
    struct Target {
        std::filesystem::path path;
        bool existed = false;
    };
    std::vector<Target> targets;
    for (Entry& file : files) {
        if (file.staged && !file.staged->ok()) {
            return "cannot write " + file.name + ": " + file.staged->error();
        }
        // A staged file was resolved when it was made; its target is looked at again, as it is now.
        const std::optional<std::filesystem::path> resolved =
            file.staged ? std::optional(file.staged->target()) : SaveTarget::resolve(file.name);
        if (!resolved) {
            return "cannot write " + file.name + ": it is a symbolic link that leads to no file";
        }
        struct stat status {};
        const bool exists = ::lstat(resolved->c_str(), &status) == 0;
        if (exists && S_ISDIR(status.st_mode)) {
            return "cannot replace " + file.name + ": it is a folder, not a file";
        }
        if (exists && !S_ISREG(status.st_mode)) {
            return "cannot replace " + file.name + ": it is not a regular file";
        }
        targets.push_back(Target{*resolved, exists});
    }
    for (Entry& file : files) {
        if (!file.staged) {
            file.staged.emplace(file.name);
            file.staged->write(file.text);
        }
        if (!file.staged->finish()) {
            return "cannot write " + file.name + ": " + file.staged->error();
        }
    }
    // From the first link kept to the last rename, an interruption waits: stopped half-way, the
    // change would leave some files new and others old, and the old ones' links behind.
    const HeldSignals held;
    std::vector<std::optional<std::filesystem::path>> kept(files.size());
    std::vector<int> claims(files.size(), -1);
    const auto dropKept = [&kept, &claims] {
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (kept[i]) {
                ::unlink(kept[i]->c_str());
            }
            if (claims[i] >= 0) {
                ::close(claims[i]);
            }
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (targets[i].existed) {
            std::string error;
            kept[i] = linkBeside(targets[i].path, claims[i], error);
            if (!kept[i]) {
                dropKept();
                return "cannot keep the old " + files[i].name + " until the save is done: " + error;
            }
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string error;
        if (beforeReplace(files[i].staged->temporaryPath().c_str(), targets[i].path.c_str()) != 0) {
            error = reason(errno);
        } else if (files[i].staged->commit()) {
            continue;
        } else {
            error = files[i].staged->error();
        }
        // Those replaced already get their old files back: each link is the old file itself.
        for (std::size_t j = 0; j < i; ++j) {
            if (kept[j]) {
                if (::rename(kept[j]->c_str(), targets[j].path.c_str()) == 0) {
                    kept[j].reset();
                }
            } else {
                ::unlink(targets[j].path.c_str());
            }
        }
        dropKept();
        return "cannot replace " + files[i].name + ": " + error;
    }
    dropKept();
    return {};
}

} // namespace partsprite
