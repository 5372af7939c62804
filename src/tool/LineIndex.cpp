/*
 * Maps byte offsets to 1-based lines and columns through a sorted list of line starts and a binary
 * search.
 */
#include "tool/LineIndex.h"

#include <algorithm>

namespace partsprite {

LineIndex::LineIndex(const std::string& text) : lineStarts{0}, size(text.size()) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lineStarts.push_back(i + 1);
        }
    }
}

LineIndex::Place LineIndex::placeOf(std::size_t offset) const {
    offset = std::min(offset, size);
    // The last line start at or before the offset.
    const auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    const auto line = static_cast<std::size_t>(next - lineStarts.begin());
    return Place{line, offset - lineStarts[line - 1] + 1};
}

} // namespace partsprite
