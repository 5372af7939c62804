#pragma once

#include "data/ReadObserver.h"
#include "data/TokenRead.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace partsprite {

/// Follows the reads of a load without keeping them: which record each belongs to, the count, and
/// the first read that failed, from which it tells which records were read whole. Ends the load
/// (by throwing `Stopped` from the read) when a second record begins after the reads have failed:
/// a damaged count can ask for billions of records that all repeat the values read last, and the
/// list then holds every record of the file and the first one made from held values alone.
class RecordSurvey : public ReadObserver {
public:
    /// Thrown from `tokenRead` to end the load.
    struct Stopped {};

    void tokenRead(const TokenRead& read) override;

    /// The record the last read belongs to: -1 for the count and its separator, then 0, 1, ...
    std::int64_t currentRecord() const { return record; }
    /// Records begun so far.
    std::size_t records() const { return static_cast<std::size_t>(record + 1); }

    /// Whether `record` was read whole, with nothing taken from held values. Final for a record
    /// once the next record has begun or the load has ended.
    bool sound(std::size_t record) const;
    /// The records that hold something of the file: all but those made from held values alone.
    std::size_t realRecords() const;

    /// The count read at the head of the file: whether it was read, its value (what its holding
    /// variable kept), where it stands.
    bool countRead() const { return countSucceeded; }
    std::int64_t countValue() const { return count; }
    std::size_t countOffset() const { return countStart; }
    /// The number of records the program's list ends up with: what the count says, never below 0
    /// and within the signed 32-bit node count.
    std::int64_t programCount() const;

    /// The first read that failed (not one made after it), if any, and the read just after it.
    const std::optional<TokenRead>& firstFailure() const { return failure; }
    const std::optional<TokenRead>& readAfterFailure() const { return afterFailure; }
    /// The record of the first failure (-1 for the count), and whether it costs the record
    /// nothing: the last separator of a record, missing at the very end of the file.
    std::int64_t failureRecord() const { return failedRecord; }
    bool failureHarmless() const;
    /// Whether the first failure fell inside a record after its first read and costs it values.
    bool failureCutsRecord() const;

private:
    std::int64_t record = -1;
    int recordsStartedAfterFailure = 0;
    bool headRead = false;
    bool countSucceeded = false;
    std::int64_t count = 0;
    std::size_t countStart = 0;
    std::optional<TokenRead> failure;
    std::optional<TokenRead> afterFailure;
    std::int64_t failedRecord = -1;
    /// The failure was the first read of its record, which is then made from held values alone.
    bool failedAtRecordStart = false;
    /// Reads of the failure's record after the failure.
    bool readsAfterFailureInRecord = false;
};

} // namespace partsprite
