#include "data/RecordReader.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

// Written for the purpose rather than on standard streams, whose formatted reads break the rules of
// the files: an out-of-range number stores the limit instead of nothing, an unsigned read of "-1"
// is not reliably 4294967295, and a failed string read keeps its old content.

namespace partsprite {

namespace {

// White space as the C locale has it; the files are read the same whatever locale is set.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

RecordReader::RecordReader(std::string text, bool failed) : content(std::move(text)), failedState(failed) {}

RecordReader RecordReader::fromFile(const char* fileName) {
    // Opened in text mode, as the files are written; the whole content is read at once, since
    // parsing from memory is much faster than reading token by token.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName, "r"));
    if (file == nullptr) {
        return RecordReader(std::string(), true);
    }
    std::string text;
    std::error_code ignored;
    const std::uintmax_t size = std::filesystem::file_size(fileName, ignored);
    if (!ignored) {
        text.reserve(static_cast<std::size_t>(size));
    }
    // What a read error leaves unread counts as the end of the file.
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        text.append(chunk, got);
    }
    return RecordReader(std::move(text), false);
}

RecordReader RecordReader::fromText(std::string text) {
    return RecordReader(std::move(text), false);
}

bool RecordReader::startToken() {
    if (failedState) {
        return false;
    }
    while (position < content.size() && isWhiteSpace(content[position])) {
        ++position;
    }
    if (position == content.size()) {
        failedState = true;
        return false;
    }
    return true;
}

bool RecordReader::readNumber(std::uint64_t positiveLimit, std::uint64_t negativeLimit, bool& negative,
                              std::uint64_t& magnitude) {
    if (!startToken()) {
        return false;
    }
    negative = content[position] == '-';
    if (negative || content[position] == '+') {
        ++position;
    }
    // from_chars into an unsigned type takes digits only (no sign, no blanks, no grouping), and any
    // number of leading zeros; it stops at the first character that cannot continue the number.
    const char* const end = content.data() + content.size();
    const auto [stop, error] = std::from_chars(content.data() + position, end, magnitude);
    position = static_cast<std::size_t>(stop - content.data());
    if (error != std::errc() || magnitude > (negative ? negativeLimit : positiveLimit)) {
        failedState = true;
        return false;
    }
    return true;
}

bool RecordReader::readSigned(std::int32_t& destination) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!readNumber(2147483647u, 2147483648u, negative, magnitude)) {
        return false;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    destination = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

bool RecordReader::readUnsigned(std::uint32_t& destination) {
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!readNumber(4294967295u, 4294967295u, negative, magnitude)) {
        return false;
    }
    const auto value = static_cast<std::uint32_t>(magnitude);
    destination = negative ? 0u - value : value;
    return true;
}

bool RecordReader::readSeparator() {
    if (!startToken()) {
        return false;
    }
    ++position;
    return true;
}

bool RecordReader::readWord(std::string& destination) {
    destination.clear();
    if (!startToken()) {
        return false;
    }
    const std::size_t start = position;
    while (position < content.size() && !isWhiteSpace(content[position])) {
        ++position;
    }
    destination.assign(content, start, position - start);
    return true;
}

} // namespace partsprite
