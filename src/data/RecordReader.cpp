#include "data/RecordReader.h"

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

} // namespace partsprite
