#pragma once

#include "editor/RecordStarts.h"

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// Where the records of a text file begin, by line and column, so that a finding's place leads to
/// the record (and the part of a sprite record) it is about.
class RecordPlaces {
public:
    RecordPlaces() = default;
    /// The places of `text`, whose load `starts` watched.
    RecordPlaces(const RecordStarts& starts, const std::string& text);

    /// The last record or part start at or before 1-based (`line`, `column`, in bytes), or null.
    const RecordStarts::Start* at(std::size_t line, std::size_t column) const;

private:
    std::vector<RecordStarts::Start> starts;
    std::vector<std::size_t> lineStarts;
};

} // namespace partsprite
