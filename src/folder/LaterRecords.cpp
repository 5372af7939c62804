#include "folder/LaterRecords.h"

#include <algorithm>
#include <cstdint>

namespace partsprite {

LaterRecords::LaterRecords(const std::vector<std::int32_t>& ids) {
    // The records in an order where those of one id stand together, in file order; `recordAt`
    // gives the record at a place of that order, `idAt` its id. Each run of one id ends with the
    // record every lookup finds.
    const auto addRuns = [this](std::size_t count, auto recordAt, auto idAt) {
        for (std::size_t first = 0; first < count;) {
            std::size_t end = first + 1;
            while (end < count && idAt(end) == idAt(first)) {
                ++end;
            }
            for (std::size_t i = first; i + 1 < end; ++i) {
                repeated.emplace_back(recordAt(i), recordAt(end - 1));
            }
            first = end;
        }
    };
    if (std::is_sorted(ids.begin(), ids.end())) {
        // Ids in ascending order, as a file written by counting up has them: file order will do.
        addRuns(
            ids.size(), [](std::size_t i) { return i; }, [&ids](std::size_t i) { return ids[i]; });
        return;
    }
    // Otherwise the records sorted by id and then by place, as one key each: sorting plain numbers
    // keeps this to twice the ids' memory, where a map from each id would cost several times the
    // file's size. A list holds fewer than 2^31 records, so the record fits the key's low half.
    std::vector<std::uint64_t> keys(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        keys[i] = static_cast<std::uint64_t>(static_cast<std::uint32_t>(ids[i])) << 32 |
                  static_cast<std::uint32_t>(i);
    }
    std::sort(keys.begin(), keys.end());
    addRuns(
        keys.size(), [&keys](std::size_t i) { return static_cast<std::size_t>(keys[i] & 0xffffffffu); },
        [&keys](std::size_t i) { return keys[i] >> 32; });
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
