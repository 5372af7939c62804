#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// Turns byte offsets into a text into 1-based lines and columns, as compilers count them: a
/// line feed ends a line, every other byte (a carriage return or a tab too) is one column.
class LineIndex {
public:
    struct Place {
        std::size_t line = 1;
        std::size_t column = 1;
    };

    /// Indexes `text`, which must outlive nothing: the index keeps only line starts.
    explicit LineIndex(const std::string& text);

    /// The place of `offset`; an offset at or past the end is the place just after the last byte.
    Place placeOf(std::size_t offset) const;

private:
    std::vector<std::size_t> lineStarts;
    std::size_t size = 0;
};

} // namespace partsprite
