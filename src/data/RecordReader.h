#pragma once

#include "data/RecordField.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace partsprite {

/// Reads the tokens of the comma-separated record files: numbers, one-character separators and
/// words, each after any white space. The first read that fails leaves the reader failed, and every
/// later read fails at once; no read reports, throws or stops the program. The reads that take a
/// RecordField ignore it: it labels the read for an ObservedReader, which loaders are also built
/// for, and costs nothing here.
class RecordReader {
public:
    /// Reads from the whole content of `fileName`. A file that cannot be read whole (missing, not
    /// a regular file, too large, a read error) starts out failed, with `fileError` saying why.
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

    /// Whether the next token, after white space, is exactly `word` (up to white space or the
    /// end). Reads nothing and cannot fail the reader; false once it has failed.
    bool nextWordIs(std::string_view word) const;

    bool failed() const { return failedState; }
    /// Why `fromFile` could not read the file ("it is a pipe, not a file"); empty when it could.
    const std::string& fileError() const { return error; }

    bool readSigned(std::int32_t& destination, RecordField) { return readSigned(destination); }
    bool readUnsigned(std::uint32_t& destination, RecordField) { return readUnsigned(destination); }
    bool readWord(std::string& destination, RecordField) { return readWord(destination); }

    /// White space as every read skips it: the C locale's (blank, and \t \n \v \f \r), so the
    /// files read the same whatever locale is set.
    static constexpr bool isWhiteSpace(char c) {
        // Every character of a token is tested, so the common case, anything above the blank, is
        // decided by one comparison; \t to \r are 9 to 13.
        const auto code = static_cast<unsigned char>(c);
        return code <= ' ' && (code == ' ' || static_cast<unsigned char>(code - '\t') <= '\r' - '\t');
    }

    /// Hands over the whole text, for a reader of it from the start that need not read the file
    /// again; this reader then holds none and is failed.
    std::string takeText();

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
    std::string error;
};

// The reads are defined here, inline, because they are the loaders' inner loop: a load is
// several calls per number, and out of line the calls cost more than the parsing.

inline bool RecordReader::startToken() {
    if (failedState) {
        return false;
    }
    // The text ends in the string's terminating '\0', which is not white space, so the end needs
    // no test of its own here; a '\0' inside the text stops the skip as any other token does.
    const char* const text = content.c_str();
    while (isWhiteSpace(text[position])) {
        ++position;
    }
    if (position == content.size()) {
        failedState = true;
        return false;
    }
    return true;
}

inline bool RecordReader::readNumber(std::uint64_t positiveLimit, std::uint64_t negativeLimit, bool& negative,
                                     std::uint64_t& magnitude) {
    if (!startToken()) {
        return false;
    }
    const char* const begin = content.c_str();
    const char* next = begin + position;
    negative = *next == '-';
    if (negative || *next == '+') {
        ++next;
    }
    // Digits by hand rather than with std::from_chars: this loop is most of the loaders' time,
    // and inline it is several times faster. Like from_chars it takes every digit there is (any
    // number of leading zeros included) and stops at the first other character, at the latest
    // at the terminating '\0'; past the largest limit the value stops growing, so it cannot
    // wrap, and the read fails below.
    const char* const digits = next;
    const std::uint64_t limit = negative ? negativeLimit : positiveLimit;
    std::uint64_t value = 0;
    while (static_cast<unsigned char>(*next - '0') < 10) {
        if (value <= limit) {
            value = value * 10 + static_cast<unsigned char>(*next - '0');
        }
        ++next;
    }
    position = static_cast<std::size_t>(next - begin);
    if (next == digits || value > limit) {
        failedState = true;
        return false;
    }
    magnitude = value;
    return true;
}

inline bool RecordReader::readSigned(std::int32_t& destination) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!readNumber(2147483647u, 2147483648u, negative, magnitude)) {
        return false;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    destination = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

inline bool RecordReader::readUnsigned(std::uint32_t& destination) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!readNumber(4294967295u, 4294967295u, negative, magnitude)) {
        return false;
    }
    const auto value = static_cast<std::uint32_t>(magnitude);
    destination = negative ? 0u - value : value;
    return true;
}

inline bool RecordReader::readSeparator() {
    if (!startToken()) {
        return false;
    }
    ++position;
    return true;
}

inline bool RecordReader::readWord(std::string& destination) {
    destination.clear();
    if (!startToken()) {
        return false;
    }
    const std::size_t start = position;
    const std::size_t size = content.size();
    while (position < size && !isWhiteSpace(content[position])) {
        ++position;
    }
    destination.assign(content, start, position - start);
    return true;
}

} // namespace partsprite
