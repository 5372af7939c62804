#pragma once

#include <filesystem>
#include <string>

namespace partsprite {

/// A text written whole to a file of a name no one can guess, created exclusively in a given
/// folder (so that nothing planted at a name can be written through), flushed to the disk and read
/// back by size; removed again unless it was put in place. The editor's one way of writing a file.
class StagedText {
public:
    /// Writes `text` into a new file in `folder` whose name begins with `stem`; see `ok`.
    StagedText(const std::filesystem::path& folder, const std::string& stem, const std::string& text);
    StagedText(const StagedText&) = delete;
    StagedText& operator=(const StagedText&) = delete;
    StagedText(StagedText&& other) noexcept;
    StagedText& operator=(StagedText&&) = delete;
    /// Removes the file unless it was put in place.
    ~StagedText();

    /// Whether the whole text is in the file; otherwise `error` tells why and there is no file.
    bool ok() const { return error.empty(); }
    const std::string& getError() const { return error; }
    const std::filesystem::path& path() const { return file; }
    /// Renames the file to `target` (in the same folder), which it replaces. False with the
    /// reason in `getError` when it cannot; the file then stays staged.
    bool placeAt(const std::filesystem::path& target, int (*rename)(const char*, const char*));

private:
    std::filesystem::path file;
    std::string error;
    bool placed = false;
};

} // namespace partsprite
