#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace partsprite {

/// A new version of a file, written beside it and put in its place only when complete. The bytes
/// go to a file of a name no one can guess, created exclusively in the folder of the file that is
/// replaced (links followed, as `SaveTarget::resolve` finds it), so that no planted file or link
/// is ever written through and two writers of one target never share a file; a failure at any
/// step leaves the old file as it was and removes the new one, and so do SIGINT, SIGTERM and
/// SIGHUP once `TemporaryRegistry::removeOnSignals` is installed. The name and the claim on the
/// file that keeps others' sweeps off it are `StaleTemporaries`'.
class StagedFile {
public:
    /// Makes the temporary file that will replace `fileName`. On failure (a dangling link, a
    /// folder or device in the way, a folder that cannot be written) `error` says why and every
    /// other operation does nothing and fails.
    explicit StagedFile(const std::string& fileName);
    /// Removes the temporary file unless it was committed.
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile& operator=(StagedFile&&) = delete;

    /// No step has failed so far.
    bool ok() const { return failure.empty(); }
    /// Why a step failed ("no space left on the device"), or empty.
    const std::string& error() const { return failure; }
    /// The file that `commit` replaces: the end of the chain of links from `fileName`.
    const std::filesystem::path& target() const { return replaced; }
    /// The temporary file; empty when it could not be made.
    const std::filesystem::path& temporaryPath() const { return temporary; }

    /// Adds `size` bytes. False, with `error` set, when they cannot be written.
    bool write(const void* bytes, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    /// The open descriptor of the temporary file, for writers that need one, after the bytes that
    /// `write` holds back; -1 once finished or failed. Such a writer reports its own failure
    /// through `fail`.
    int descriptor();
    /// Marks the file as not written whole, for `cause`; `commit` then refuses.
    void fail(const std::string& cause);

    /// Writes what is held back, so that the file holds every byte written so far for any reader,
    /// though not yet on the disk (`finish` waits for that). False, with `error` set, when the
    /// bytes cannot be written, or once finished or failed.
    bool flush();
    /// Writes what is held back, flushes the file to the disk and closes it (it has the old file's
    /// permission bits from the start). After it only `commit` is left; true when it is complete.
    bool finish();
    /// Finishes the file if need be, then puts it in the target's place. True when the target now
    /// holds the bytes written; otherwise the target is as it was and the temporary file gone.
    bool commit();

private:
    bool flushPending();
    void setFailure(const std::string& cause);
    void discard();
    void release();

    std::filesystem::path replaced;
    std::filesystem::path temporary;
    std::string pending;
    std::string failure;
    int file = -1;
    /// Bytes written to the file, and how many of them have been started on their way to the disk.
    std::size_t written = 0;
    std::size_t startedToDisk = 0;
    /// A second descriptor of the temporary, whose lock tells a sweep the file is in use.
    int claim = -1;
    /// The temporary's place in `TemporaryRegistry`, which removes it on an interruption.
    int slot = -1;
    bool finished = false;
    bool committed = false;
};

} // namespace partsprite
