#pragma once

#include "tool/Finding.h"
#include "tool/LineIndex.h"
#include "tool/LoadedText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// Reviews one text file as the loader read it: what each read did (separators, numbers, names),
/// then what the records as a whole came to against the count. Places every finding, its own and
/// those the other checks of the file's records add, at a line and column of the file.
class TextReview {
public:
    /// `loaded` (not owned) must outlive the review; findings go to `out`. `hasNames`: the
    /// records hold names, so a failed read also empties every later name.
    TextReview(const LoadedText& loaded, bool hasNames, std::vector<Finding>& out);

    /// Adds a finding at byte `offset` of the file about how the data fits together.
    void add(Finding::Severity severity, std::size_t offset, const std::string& message);

    /// Whether record `record` (0 for the first) was read whole, with nothing taken from held values.
    bool sound(std::size_t record) const;
    /// The number of records the program's list ends up with: what the count says, never below 0
    /// and within the signed 32-bit node count.
    std::int64_t programCount() const;
    /// The records that hold something of the file: all but those made from held values alone.
    std::size_t realRecords() const;
    /// The offset of the token for `name` (of part `part`, -1 for none) of record `record`, or of
    /// the record's first read when it has no such field.
    std::size_t placeOfField(std::size_t record, const char* name, std::int32_t part = -1) const;
    /// The offset of the count at the head of the file.
    std::size_t countOffset() const;

    /// Reviews every read; `keptPartCount` gives the part count a sprite record ended up with.
    void reviewReads(const std::function<std::uint16_t(std::size_t)>& keptPartCount);
    /// The count against the records: records made from held values (`describe` tells what one of
    /// them holds), a record cut short by the end of the file, and records or text that a count
    /// too small leaves unread (`recordsInRest` gives the ids of the records in such text).
    void reviewRecords(const std::function<std::string(std::size_t)>& describe,
                       const std::function<std::vector<std::int32_t>(const std::string&)>& recordsInRest);

private:
    // The reads of one record, and what became of it.
    struct RecordSpan {
        std::size_t first = 0;
        std::size_t last = 0; // one past
        /// Its first read failed: the record is made from held values alone.
        bool padding = false;
        /// Index of the read at which the reader failed inside this record, if it did.
        std::optional<std::size_t> failure;
    };

    /// Adds a finding that tells how the load reads the text.
    void addReading(Finding::Severity severity, std::size_t offset, const std::string& message);
    std::size_t countLine() const;
    std::int64_t countValue() const;
    bool countRead() const;
    void reviewSeparator(std::size_t index);
    std::string failureConsequence(const TokenRead& read) const;
    void reviewNumber(std::size_t index, const std::function<std::uint16_t(std::size_t)>& keptPartCount);
    void reviewCutShort(std::size_t record);

    const LoadedText& file;
    LineIndex lines;
    bool names;
    std::vector<Finding>& findings;
    std::vector<RecordSpan> spans;
};

} // namespace partsprite
