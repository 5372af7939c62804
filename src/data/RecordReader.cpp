#include "data/RecordReader.h"

#include "data/WholeFile.h"

#include <utility>

// Written for the purpose rather than on standard streams, whose formatted reads break the rules of
// the files: an out-of-range number stores the limit instead of nothing, an unsigned read of "-1"
// is not reliably 4294967295, and a failed string read keeps its old content.

namespace partsprite {

RecordReader::RecordReader(std::string text, bool failed) : content(std::move(text)), failedState(failed) {}

RecordReader RecordReader::fromFile(const char* fileName) {
    // The whole content is read at once, since parsing from memory is much faster than reading
    // token by token; a file that cannot be read whole reads as none at all.
    WholeFile whole = WholeFile::read(fileName);
    RecordReader reader(std::move(whole.text), !whole.error.empty());
    reader.error = std::move(whole.error);
    return reader;
}

RecordReader RecordReader::fromText(std::string text) {
    return RecordReader(std::move(text), false);
}

bool RecordReader::nextWordIs(std::string_view word) const {
    if (failedState) {
        return false;
    }
    std::size_t start = position;
    while (start < content.size() && isWhiteSpace(content[start])) {
        ++start;
    }
    const std::size_t end = start + word.size();
    return content.compare(start, word.size(), word) == 0 && end <= content.size() &&
           (end == content.size() || isWhiteSpace(content[end]));
}

std::string RecordReader::takeText() {
    std::string taken = std::move(content);
    content.clear();
    position = 0;
    failedState = true;
    return taken;
}

} // namespace partsprite
