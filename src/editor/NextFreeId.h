#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

namespace partsprite {

/// The smallest id above every id of `records` (and above 0), or the smallest unused positive id
/// when the largest id is the largest there is: a new record never takes an id in use.
template <class Record> std::int32_t nextFreeId(const std::vector<Record>& records) {
    std::int32_t largest = 0;
    for (const Record& record : records) {
        largest = std::max(largest, record.getId());
    }
    if (largest < std::numeric_limits<std::int32_t>::max()) {
        return largest + 1;
    }
    std::unordered_set<std::int32_t> used;
    for (const Record& record : records) {
        used.insert(record.getId());
    }
    std::int32_t id = 1;
    while (used.count(id) > 0) {
        ++id;
    }
    return id;
}

} // namespace partsprite
