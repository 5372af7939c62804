#include "data/RecordWriter.h"

#include "data/StagedFile.h"

#include <charconv>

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

bool RecordWriter::commit() {
    // The target is replaced only by a complete file, so a save that fails midway (no space, no
    // such folder, the target a folder) leaves the old file whole instead of emptied.
    StagedFile staged(target);
    // The newlines are the platform's line ends as they stand: the file is written byte for byte.
    if (!staged.write(text) || !staged.commit()) {
        failure = staged.error();
        return false;
    }
    failure.clear();
    return true;
}

} // namespace partsprite
