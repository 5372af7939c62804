#pragma once

#include "data/RecordField.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace partsprite {

/// Reads the tokens of the comma-separated record files: numbers, one-character separators and
/// words, each after any white space. The first read that fails leaves the reader failed, and every
/// later read fails at once; no read reports, throws or stops the program. The reads that take a
/// RecordField ignore it: it labels the read for an ObservedReader, which loaders are also built
/// for, and costs nothing here.
class RecordReader {
public:
    /// Reads from the whole content of `fileName`. A file that cannot be opened starts out failed.
    static RecordReader fromFile(const char* fileName);
    /// Reads from `text` as if it were the content of a file.
    static RecordReader fromText(std::string text);

    /// An optional sign and decimal digits, -2147483648 to 2147483647. On failure (no digit, out
    /// of range, at the end, already failed) `destination` keeps its value.
    bool readSigned(std::int32_t& destination);
    /// As readSigned, 0 to 4294967295; a leading "-" negates modulo 2^32, so "-1" gives 4294967295.
    bool readUnsigned(std::uint32_t& destination);
    /// Takes one character, whatever it is; fails only at the end or when already failed.
    bool readSeparator();
    /// Every character up to the next white space or the end. `destination` is emptied first, so
    /// it is empty after any failure.
    bool readWord(std::string& destination);

    bool failed() const { return failedState; }

    bool readSigned(std::int32_t& destination, RecordField) { return readSigned(destination); }
    bool readUnsigned(std::uint32_t& destination, RecordField) { return readUnsigned(destination); }
    bool readWord(std::string& destination, RecordField) { return readWord(destination); }

    /// The whole text being read, and the offset of the next character to read.
    const std::string& text() const { return content; }
    std::size_t offset() const { return position; }

private:
    RecordReader(std::string text, bool failed);

    /// Skips white space; false, and failed from then on, when the reader was failed or is at the end.
    bool startToken();
    /// Reads a sign and digits; false, and failed, unless there is at least one digit and the
    /// magnitude is at most the limit for its sign.
    bool readNumber(std::uint64_t positiveLimit, std::uint64_t negativeLimit, bool& negative,
                    std::uint64_t& magnitude);

    std::string content;
    std::size_t position = 0;
    bool failedState = false;
};

} // namespace partsprite
