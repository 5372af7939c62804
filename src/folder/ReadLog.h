#pragma once

#include "data/ReadObserver.h"
#include "data/TokenRead.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace partsprite {

/// Keeps every read of a load, each with the record it belongs to, and ends the load (by
/// throwing `Stopped` from the read) once reading can add nothing new. A damaged count can ask
/// for billions of records that all repeat the values read last; the log keeps the load from
/// making more than one of them.
class ReadLog : public ReadObserver {
public:
    enum class Limit {
        /// Stop when a second record begins after the reads have failed: the list then holds
        /// every record of the file and the first record made from held values.
        onePaddingRecord,
        /// Stop at the first read made after a failure: the list then holds only the records
        /// that were read completely (one whose last separator is missing at the end included).
        completeRecords,
    };

    /// Thrown from `tokenRead` to end the load.
    struct Stopped {};

    struct Entry {
        TokenRead read;
        /// 0 for the first record, -1 for the count header before it.
        std::int32_t record = -1;
    };

    explicit ReadLog(Limit mode) : limit(mode) {}

    void tokenRead(const TokenRead& read) override;

    const std::vector<Entry>& entries() const { return log; }
    /// Makes room for `reads` entries at once.
    void reserve(std::size_t reads) { log.reserve(reads); }
    /// The entries, moved out; the log is empty afterwards.
    std::vector<Entry> takeEntries() { return std::move(log); }
    /// Whether the log ended the load.
    bool stopped() const { return stoppedLoad; }

private:
    Limit limit;
    std::vector<Entry> log;
    std::int32_t record = -1;
    int recordsStartedAfterFailure = 0;
    bool stoppedLoad = false;
};

} // namespace partsprite
