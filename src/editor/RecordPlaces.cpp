/*
 * Maps a line and byte column of a text to the record start at or before that place. The byte
 * offsets where lines begin are worked out once here; the record starts come from RecordStarts.
 */
#include "editor/RecordPlaces.h"

#include <algorithm>
#include <iterator>

namespace partsprite {

RecordPlaces::RecordPlaces(const RecordStarts& watched, const std::string& text)
    : starts(watched.starts()), lineStarts(1, 0) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // The next line starts just after its newline: "ab\ncd" gives 0 and 3.
            lineStarts.push_back(i + 1);
        }
    }
}

const RecordStarts::Start* RecordPlaces::at(std::size_t line, std::size_t column) const {
    if (line == 0 || line > lineStarts.size()) {
        return nullptr;
    }
    // Lines and columns count from 1, columns in bytes.
    const std::size_t offset = lineStarts[line - 1] + column - 1;
    // upper_bound needs the starts sorted by offset; the one before the first start past offset is
    // the last at or before it: with starts at 0 and 10, offset 10 gives the second.
    const auto after = std::upper_bound(
        starts.begin(), starts.end(), offset,
        [](std::size_t value, const RecordStarts::Start& start) { return value < start.offset; });
    // Null when the place comes before the first record start.
    return after == starts.begin() ? nullptr : &*std::prev(after);
}

} // namespace partsprite
