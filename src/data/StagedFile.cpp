#include "data/StagedFile.h"

#include "data/HeldSignals.h"
#include "data/NotAPlainFile.h"
#include "data/SaveTarget.h"
#include "data/StaleTemporaries.h"
#include "data/SystemCause.h"
#include "data/TemporaryRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace partsprite {

namespace {

// Bytes held back before they go to the file, so that writers that hand over a byte at a time
// (the library's picture savers) do not cost a system call per byte.
constexpr std::size_t heldBack = 64 * 1024;

// Written bytes are started on their way to the disk in pieces of this size while more are made,
// so that `finish`'s flush waits for little more than the last piece: at the end, on a disk busy
// with others' writes, several megabytes had waited there for most of a second.
constexpr std::size_t writebackPiece = std::size_t{1} << 20;

// Tries at a fresh name; a clash of 64 random bits is already beyond belief, more of them mean
// someone is planting names as fast as we pick them.
constexpr int mostTries = 16;

} // namespace

StagedFile::StagedFile(const std::string& fileName) {
    const std::optional<std::filesystem::path> resolved = SaveTarget::resolve(fileName);
    if (!resolved) {
        failure = "it is a link that leads to no file";
        return;
    }
    replaced = *resolved;
    struct stat old {};
    const bool exists = ::lstat(replaced.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        failure = systemCause(errno);
        return;
    }
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            // Renaming over a folder fails late and over a device replaces the device itself.
            failure = notAPlainFile(old.st_mode, "it is a folder");
            return;
        }
        // A file its owner made read-only stays as it is, though the folder would let us replace it.
        if (::faccessat(AT_FDCWD, replaced.c_str(), W_OK, AT_EACCESS) != 0) {
            failure = systemCause(errno);
            return;
        }
    }
    const std::filesystem::path folder = replaced.has_parent_path() ? replaced.parent_path() : ".";
    // What an earlier run of ours left here when it could not clean up goes before we add ours.
    StaleTemporaries::sweep(folder);
    // From its creation to its entry in the registry, so that an interruption between them cannot
    // leave the file behind.
    const HeldSignals held;
    for (int attempt = 0; attempt < mostTries && file < 0; ++attempt) {
        const std::optional<std::string> name =
            StaleTemporaries::freshName(replaced.filename().string(), StaleTemporaries::Kind::staged);
        if (!name) {
            failure = "no random name can be picked: " + systemCause(errno);
            return;
        }
        const std::filesystem::path candidate = folder / *name;
        // Exclusive and without following links: a file or link planted at the name is refused,
        // never written through. 0666 lets the user's umask decide, as for any new file.
        file = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file >= 0) {
            temporary = candidate;
            slot = TemporaryRegistry::enter(temporary);
        } else if (errno != EEXIST) {
            failure = systemCause(errno);
            return;
        }
    }
    if (file < 0) {
        failure = "every fresh name tried was taken";
        return;
    }
    if (exists && ::fchmod(file, old.st_mode & 07777) != 0) {
        setFailure(systemCause(errno));
        discard();
        return;
    }
    // The claim outlives the writing descriptor, which `finish` closes, until the file is renamed
    // or removed: a sweep by another run must not take a finished file waiting for its rename.
    claim = ::dup(file);
    if (claim >= 0) {
        ::fcntl(claim, F_SETFD, FD_CLOEXEC);
        StaleTemporaries::claim(claim);
    }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : replaced(std::move(other.replaced)), temporary(std::move(other.temporary)),
      pending(std::move(other.pending)), failure(std::move(other.failure)), file(other.file),
      written(other.written), startedToDisk(other.startedToDisk), claim(other.claim), slot(other.slot),
      finished(other.finished), committed(other.committed) {
    other.file = -1;
    other.claim = -1;
    other.slot = -1;
    other.temporary.clear();
    other.failure = "it was moved away";
}

StagedFile::~StagedFile() {
    if (!committed) {
        discard();
    }
}

void StagedFile::setFailure(const std::string& cause) {
    // The first cause is the one that explains the rest.
    if (failure.empty()) {
        failure = cause;
    }
}

void StagedFile::discard() {
    if (file >= 0) {
        ::close(file);
        file = -1;
    }
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    release();
}

void StagedFile::release() {
    // Left only once the name is gone, so that a signal before never misses the file.
    TemporaryRegistry::leave(slot);
    slot = -1;
    if (claim >= 0) {
        ::close(claim);
        claim = -1;
    }
}

bool StagedFile::flushPending() {
    std::size_t done = 0;
    while (done < pending.size()) {
        const ssize_t wrote = ::write(file, pending.data() + done, pending.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            // A write of nothing without an error only happens when there is no room.
            setFailure(systemCause(wrote == 0 ? ENOSPC : errno));
            pending.clear();
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    pending.clear();
    written += done;
    if (written - startedToDisk >= writebackPiece) {
        // Only a start: its failure changes nothing, as `finish` flushes and checks every byte.
        ::sync_file_range(file, static_cast<off_t>(startedToDisk),
                          static_cast<off_t>(written - startedToDisk), SYNC_FILE_RANGE_WRITE);
        startedToDisk = written;
    }
    return true;
}

bool StagedFile::write(const void* bytes, std::size_t size) {
    if (!ok() || finished || file < 0) {
        return false;
    }
    pending.append(static_cast<const char*>(bytes), size);
    return pending.size() < heldBack || flushPending();
}

int StagedFile::descriptor() {
    if (!ok() || finished || file < 0 || !flushPending()) {
        return -1;
    }
    return file;
}

bool StagedFile::flush() {
    return ok() && !finished && file >= 0 && flushPending();
}

void StagedFile::fail(const std::string& cause) {
    setFailure(cause);
}

bool StagedFile::finish() {
    if (finished) {
        return ok();
    }
    finished = true;
    if (ok() && file >= 0 && flushPending()) {
        // Flushed to the disk before the rename, so that a crash cannot leave the target renamed
        // to a file whose bytes never reached the disk.
        if (::fsync(file) != 0 && errno != EINVAL) {
            setFailure(systemCause(errno));
        }
        // Some file systems report a failed write only when the file is closed.
        const int closing = file;
        file = -1;
        if (::close(closing) != 0 && errno != EINTR) {
            setFailure(systemCause(errno));
        }
    }
    if (!ok()) {
        discard();
        return false;
    }
    return true;
}

bool StagedFile::commit() {
    if (committed) {
        return true;
    }
    if (!finish()) {
        return false;
    }
    if (::rename(temporary.c_str(), replaced.c_str()) != 0) {
        setFailure(systemCause(errno));
        discard();
        return false;
    }
    committed = true;
    temporary.clear();
    release();
    // The rename itself reaches the disk with the folder; it has happened either way, so a failure
    // here cannot be undone and is not reported.
    const std::filesystem::path folder = replaced.has_parent_path() ? replaced.parent_path() : ".";
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

} // namespace partsprite
