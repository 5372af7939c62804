#include "data/RecordWriter.h"

#include "data/SaveTarget.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace partsprite {

RecordWriter::RecordWriter(const char* fileName) : target(fileName) {}

void RecordWriter::writeNumber(long long value) {
    // to_chars writes the shortest decimal form: no "+", no blanks, no leading zeros, no grouping.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

void RecordWriter::writeUnsigned16(std::uint16_t value) {
    writeNumber(value);
}

void RecordWriter::writeSigned32(std::int32_t value) {
    writeNumber(value);
}

void RecordWriter::writeUnsigned32(std::uint32_t value) {
    writeNumber(value);
}

void RecordWriter::writeSeparator() {
    text += ',';
}

void RecordWriter::writeText(std::string_view value) {
    text += value;
}

void RecordWriter::writeLineEnd() {
    // No flush per line: nothing is visible before commit, which flushes once at the end.
    text += '\n';
}

std::string RecordWriter::temporaryPathFor(const char* fileName) {
    return std::string(fileName) + ".saving";
}

bool RecordWriter::commit() {
    const std::optional<std::filesystem::path> resolved = SaveTarget::resolve(target);
    if (!resolved) {
        return false;
    }
    const std::string replaced = resolved->string();
    // An existing target must be one that could be opened for writing; putting the new file in its
    // place through the folder would otherwise replace a file that its owner made read-only.
    std::error_code unknown;
    if (std::filesystem::exists(replaced, unknown)) {
        std::FILE* existing = std::fopen(replaced.c_str(), "r+");
        if (existing == nullptr) {
            return false;
        }
        std::fclose(existing);
    }
    // The target is replaced only by a complete file, so a save that fails midway (no space, no
    // such folder, the target a folder) leaves the old file whole instead of emptied.
    const std::string temporary = temporaryPathFor(replaced.c_str());
    // Text mode, so that the newlines become the platform's line ends.
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    written = written && SaveTarget::keepPermissions(replaced, temporary);
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, replaced, error);
    }
    if (!written || error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace partsprite
