#include "tool/LaterRecords.h"

#include <algorithm>
#include <cstdint>

namespace partsprite {

LaterRecords::LaterRecords(const std::vector<std::int32_t>& ids) {
    // Each run of one id, records in file order, ends with the record every lookup finds.
    const auto addRun = [this](auto first, auto last, auto recordOf) {
        for (auto i = first; i + 1 < last; ++i) {
            repeated.emplace_back(recordOf(*i), recordOf(*(last - 1)));
        }
    };
    if (std::is_sorted(ids.begin(), ids.end())) {
        // Ids in ascending order, as a file written by counting up has them: the runs are there
        // already, and in file order.
        std::size_t first = 0;
        while (first < ids.size()) {
            std::size_t end = first + 1;
            while (end < ids.size() && ids[end] == ids[first]) {
                ++end;
            }
            for (std::size_t i = first; i + 1 < end; ++i) {
                repeated.emplace_back(i, end - 1);
            }
            first = end;
        }
        return;
    }
    // Otherwise the records grouped by id, in file order within each, as one key each: sorting plain numbers
    // keeps this to twice the ids' memory, where a map from each id would cost several times the
    // file's size.
    std::vector<std::uint64_t> keys(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A list holds fewer than 2^31 records, so the record fits the low half.
        keys[i] = static_cast<std::uint64_t>(static_cast<std::uint32_t>(ids[i])) << 32 |
                  static_cast<std::uint32_t>(i);
    }
    std::sort(keys.begin(), keys.end());
    const auto recordOf = [](std::uint64_t key) { return static_cast<std::size_t>(key & 0xffffffffu); };
    std::size_t first = 0;
    while (first < keys.size()) {
        std::size_t end = first + 1;
        while (end < keys.size() && keys[end] >> 32 == keys[first] >> 32) {
            ++end;
        }
        addRun(keys.begin() + static_cast<std::ptrdiff_t>(first),
               keys.begin() + static_cast<std::ptrdiff_t>(end), recordOf);
        first = end;
    }
    std::sort(repeated.begin(), repeated.end());
}

std::optional<std::size_t> LaterRecords::laterOf(std::size_t record) {
    while (next < repeated.size() && repeated[next].first < record) {
        ++next;
    }
    if (next < repeated.size() && repeated[next].first == record) {
        return repeated[next].second;
    }
    return std::nullopt;
}

} // namespace partsprite
