#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace partsprite {

/// Writes the comma-separated record files: plain decimal numbers (a "-" only in front of
/// negative values, no blanks, no leading zeros), "," as separator, texts as given and line ends.
/// The text is collected first and reaches the file only through `commit`.
class RecordWriter {
public:
    /// Collects the text that `commit` will put into `fileName`.
    explicit RecordWriter(const char* fileName);

    void writeUnsigned16(std::uint16_t value);
    void writeSigned32(std::int32_t value);
    void writeUnsigned32(std::uint32_t value);
    void writeSeparator();
    void writeText(std::string_view text);
    /// A newline, written the way the platform ends lines in text files.
    void writeLineEnd();

    /// Writes the text to a fresh temporary file beside the target and, once all of it is on the
    /// disk, puts that file in the target's place with the old file's permission bits. A target
    /// that is a symbolic link is followed to the file its chain ends at, which is replaced while
    /// the links stay. True when the target now holds the text; on false (a dangling link among
    /// them) the target is as it was, the temporary file is gone and `getError` says why.
    bool commit();

    /// Why the last `commit` failed ("no space left on the device"); empty after one that worked.
    const std::string& getError() const { return failure; }

    /// The text collected so far, as `commit` would write it.
    const std::string& getText() const { return text; }

private:
    void writeNumber(long long value);

    std::string target;
    std::string text;
    std::string failure;
};

} // namespace partsprite
