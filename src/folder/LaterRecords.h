#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace partsprite {

/// For each record whose id a later record gives again, the last record with that id, which
/// every lookup of the program finds instead. Built once from the ids in file order; asked
/// record by record in file order.
class LaterRecords {
public:
    /// `ids` of the records in file order.
    explicit LaterRecords(const std::vector<std::int32_t>& ids);

    /// The last record with the id of `record`, when that is another one. `record` must not be
    /// below the one asked before.
    std::optional<std::size_t> laterOf(std::size_t record);

private:
    // (record, last record with its id), by record: only records that are not the last with their
    // id, which in most files is none.
    std::vector<std::pair<std::size_t, std::size_t>> repeated;
    std::size_t next = 0;
};

} // namespace partsprite
