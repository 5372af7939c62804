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
    // Straight into the text at the size the file reports, then in blocks whatever lies beyond it
    // (a file that grew, or one whose size could not be had); what a read error leaves unread
    // counts as the end of the file.
    std::error_code ignored;
    const std::uintmax_t reported = std::filesystem::file_size(fileName, ignored);
    std::string text(ignored ? 0 : static_cast<std::size_t>(reported), '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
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
