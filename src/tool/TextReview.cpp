/*
 * Turns the loader's log of reads into findings placed at a line and column. The constructor
 * groups the log's reads by record into spans and notes where a record's reading failed.
 * reviewReads then judges each read on its own: separators, numbers and names. reviewRecords
 * weighs the count against the spans, reporting padded records, records cut short and text left
 * unread. Every finding goes through add, which turns a byte offset into a place; addReading also
 * marks it as telling how the load reads the text.
 */
#include "tool/TextReview.h"

#include "sprite/Sprite.h"
#include "tool/FindingText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace partsprite {

namespace {

using Severity = Finding::Severity;
using Storage = RecordField::Storage;

// True only for a field that has a name equal to `name`; a read with no field name, such as a
// separator, never matches.
bool named(const TokenRead& read, const char* name) {
    return read.field.name != nullptr && std::strcmp(read.field.name, name) == 0;
}

// Counts parts from 1 for the reader of a message, so part index 1 gives "x offset of part 2"; a
// read with no field name is called the separator.
std::string fieldName(const TokenRead& read) {
    std::string name = read.field.name != nullptr ? read.field.name : "separator";
    if (read.field.part >= 0) {
        name += " of part " + std::to_string(read.field.part + 1);
    }
    return name;
}

// "the width 70000", "the x offset 40000 of part 2": a field as the author wrote it.
std::string fieldWithToken(const TokenRead& read, const std::string& token) {
    std::string result =
        std::string("the ") + (read.field.name != nullptr ? read.field.name : "separator") + " " + token;
    if (read.field.part >= 0) {
        result += " of part " + std::to_string(read.field.part + 1);
    }
    return result;
}

bool isNumber(TokenRead::Kind kind) {
    return kind == TokenRead::Kind::signedNumber || kind == TokenRead::Kind::unsignedNumber;
}

// The number an author wrote, as a plain integer: sign and digits, the way the reader takes them.
std::optional<std::int64_t> writtenValue(const std::string& text, const TokenRead& read) {
    // A leading '-' is remembered and any sign skipped before from_chars, which takes no '+';
    // "-40000" gives magnitude 40000 and returns -40000.
    std::size_t i = read.start;
    const bool negative = i < read.end && text[i] == '-';
    if (i < read.end && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    std::int64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(text.data() + i, text.data() + read.end, magnitude);
    // Digits beyond the int64 range, or any byte left before the token's end, give no value, and
    // the caller then makes no comparison.
    if (error != std::errc() || stop != text.data() + read.end) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

// What the record ends up with for a number read into a field of this storage.
std::int64_t storedValue(const TokenRead& read) {
    // Cuts the read value to what the field keeps: 70000 in a low16Unsigned field becomes 4464,
    // and 40000 in a low16Signed field becomes -25536.
    switch (read.field.storage) {
    case Storage::low16Unsigned:
        return static_cast<std::uint16_t>(read.value);
    case Storage::low16Signed:
        return static_cast<std::int16_t>(read.value);
    case Storage::whole:
        break;
    }
    // A whole field keeps 32 bits: an unsigned read of 3000000000 is kept as -1294967296.
    return static_cast<std::int32_t>(read.value);
}

// A word made of digits, signs and commas only: numbers read where a name is due.
bool looksLikeNumbers(const std::string& word) {
    // Needs at least one digit and nothing but digits, commas and signs: "12,3" qualifies, while
    // "-" alone or "a1" does not.
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
           std::all_of(word.begin(), word.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '+';
           });
}

} // namespace

TextReview::TextReview(const LoadedText& loaded, bool hasNames, std::vector<Finding>& out)
    : file(loaded), lines(loaded.text), names(hasNames), findings(out) {
    // Each log entry carries its record index, negative for reads outside any record such as the
    // count; an index not yet covered by a span opens a new span at this read.
    for (std::size_t i = 0; i < file.reads.size(); ++i) {
        const std::int32_t record = file.reads[i].record;
        if (record < 0) {
            continue;
        }
        if (static_cast<std::size_t>(record) >= spans.size()) {
            // A span whose first read already failed is padding: the whole record comes from
            // values held from the last good read.
            spans.push_back(RecordSpan{i, i, !file.reads[i].read.succeeded, std::nullopt});
        }
        RecordSpan& span = spans.back();
        // last stays one past the latest read seen for this record.
        span.last = i + 1;
        const TokenRead& read = file.reads[i].read;
        // Only a read that failed by itself, not one that failed because an earlier read did, is
        // taken as the record's failure; padding spans never get one.
        if (!read.succeeded && !read.alreadyFailed && !span.padding) {
            span.failure = i;
        }
    }
    // A record whose last separator is missing at the very end of the file has every value.
    for (RecordSpan& span : spans) {
        if (span.failure && *span.failure + 1 == span.last &&
            file.reads[*span.failure].read.kind == TokenRead::Kind::separator) {
            span.failure.reset();
        }
    }
}

// The place comes from the LineIndex built over the file's text; the finding goes into the
// caller's vector without the fromReading mark.
void TextReview::add(Severity severity, std::size_t offset, const std::string& message) {
    const LineIndex::Place place = lines.placeOf(offset);
    findings.push_back(Finding{file.path, place.line, place.column, severity, message});
}

void TextReview::addReading(Severity severity, std::size_t offset, const std::string& message) {
    add(severity, offset, message);
    // Relies on add having just appended this finding, so back() is the one to mark.
    findings.back().fromReading = true;
}

bool TextReview::sound(std::size_t record) const {
    // False for an index past the spans, a padding record or one with a failed read; a record
    // whose only failure was its final separator at the end of the file counts as sound, since the
    // constructor cleared it.
    return record < spans.size() && !spans[record].padding && !spans[record].failure;
}

std::int64_t TextReview::programCount() const {
    // An unread count yields 0; otherwise the count is clamped to 0..2147483647, so -5 gives 0.
    if (!countRead()) {
        return 0;
    }
    return std::clamp<std::int64_t>(countValue(), 0, std::numeric_limits<std::int32_t>::max());
}

std::size_t TextReview::realRecords() const {
    return static_cast<std::size_t>(
        std::count_if(spans.begin(), spans.end(), [](const RecordSpan& span) { return !span.padding; }));
}

std::size_t TextReview::placeOfField(std::size_t record, const char* name, std::int32_t part) const {
    // Searches only this record's reads for the first with that name and part, where part -1
    // matches fields outside any part; `record` must be below the span count.
    const RecordSpan& span = spans[record];
    for (std::size_t i = span.first; i < span.last; ++i) {
        const TokenRead& read = file.reads[i].read;
        if (named(read, name) && read.field.part == part) {
            return read.start;
        }
    }
    // Falls back to the record's first read so that a finding still lands inside the record.
    return file.reads[span.first].read.start;
}

std::size_t TextReview::countOffset() const {
    // The count is always the log's first read; with an empty log the offset is 0.
    return file.reads.empty() ? 0 : file.reads.front().read.start;
}

std::size_t TextReview::countLine() const {
    return lines.placeOf(countOffset()).line;
}

std::int64_t TextReview::countValue() const {
    return file.reads.empty() ? 0 : file.reads.front().read.value;
}

bool TextReview::countRead() const {
    return !file.reads.empty() && file.reads.front().read.succeeded;
}

void TextReview::reviewReads(const std::function<std::uint16_t(std::size_t)>& keptPartCount) {
    for (std::size_t i = 0; i < file.reads.size(); ++i) {
        const TokenRead& read = file.reads[i].read;
        // Such a read failed only because an earlier one did, and that earlier read carries the
        // finding.
        if (read.alreadyFailed) {
            continue;
        }
        if (read.kind == TokenRead::Kind::separator) {
            reviewSeparator(i);
        } else if (isNumber(read.kind)) {
            reviewNumber(i, keptPartCount);
        } else if (read.succeeded) {
            // Only a name that was read is checked; a name read that failed gets no finding here.
            const std::string word = file.text.substr(read.start, read.end - read.start);
            if (looksLikeNumbers(word)) {
                addReading(
                    Severity::error, read.start,
                    "the name " + quoted(file.text, read.start) +
                        " is a line of numbers: the record has no name (an empty name is saved as an "
                        "empty line, which the load skips), so its numbers are read as its name and the "
                        "rest of the file one field off");
            }
        }
    }
}

void TextReview::reviewSeparator(std::size_t index) {
    const TokenRead& read = file.reads[index].read;
    if (!read.succeeded) {
        return; // at the end of the file; the records' review tells what that costs
    }
    const char taken = file.text[read.start];
    // ',' is what the program writes, so nothing is said.
    if (taken == ',') {
        return;
    }
    const auto byte = static_cast<unsigned char>(taken);
    // The field read just before names the place; at the log's first entry that is the count.
    const std::string after = index > 0 ? fieldName(file.reads[index - 1].read) : "count";
    // Any other byte than a letter, digit, sign or byte 0x80 and up only warns; those bytes are
    // taken as the start of the next field's token, which the separator then eats into.
    if (!(std::isalnum(byte) || taken == '+' || taken == '-' || byte >= 0x80)) {
        addReading(Severity::warning, read.start,
                   quoted(file.text, read.start).substr(0, 2) + "' serves as the separator after the " +
                       after + "; the program writes ','");
        return;
    }
    std::string message =
        "missing ',' after the " + after + ": the separator read takes '" + std::string(1, taken) + "'";
    // The next read is left out when it failed only after this one; the message then ends with
    // what the separator took.
    const TokenRead* next = index + 1 < file.reads.size() && !file.reads[index + 1].read.alreadyFailed
                                ? &file.reads[index + 1].read
                                : nullptr;
    // A token of one character is taken whole; the next read then starts at the token after it.
    const bool wholeToken =
        read.end >= file.text.size() || isRecordSpace(file.text[read.end]) || file.text[read.end] == ',';
    if (next == nullptr) {
        addReading(Severity::error, read.start, message);
        return;
    }
    if (wholeToken) {
        message += ", all of the token meant as the " + fieldName(*next) + ", so the " + fieldName(*next) +
                   " is read from what follows";
        if (!next->succeeded) {
            message += ", which cannot be read";
        } else {
            message +=
                " (" +
                (isNumber(next->kind) ? std::to_string(next->value)
                                      : "'" + file.text.substr(next->start, next->end - next->start) + "'") +
                ") and every later field of the record shifts one place";
        }
    } else {
        // Otherwise only the token's first character went: "12" meant as the field leaves "2" for
        // it.
        message += ", the first character of the " + fieldName(*next);
        if (!next->succeeded) {
            message += ", which then cannot be read";
        } else if (isNumber(next->kind)) {
            message += ", which then reads as " + std::to_string(next->value);
        } else {
            message +=
                ", which then reads as '" + file.text.substr(next->start, next->end - next->start) + "'";
        }
    }
    addReading(Severity::error, read.start, message);
}

std::string TextReview::failureConsequence(const TokenRead& read) const {
    // A failed count read leaves the count at 0; any other failed read makes every later read fail
    // too.
    if (named(read, "count")) {
        return "the count stays 0, so the load makes no records";
    }
    return std::string("from here on every read fails: the ") + fieldName(read) +
           " and every later number of the file keep the value read last into their holding variable "
           "(here " +
           std::to_string(read.value) + ")" + (names ? ", and every later name is empty" : "");
}

void TextReview::reviewNumber(std::size_t index,
                              const std::function<std::uint16_t(std::size_t)>& keptPartCount) {
    const TokenRead& read = file.reads[index].read;
    const bool isSigned = read.kind == TokenRead::Kind::signedNumber;
    if (!read.succeeded) {
        if (read.start >= file.text.size()) {
            return; // the end of the file; the records' review tells what that costs
        }
        // An optional sign followed by a digit means the token is a number out of range rather
        // than not a number at all.
        std::size_t digit = read.start;
        if (file.text[digit] == '-' || file.text[digit] == '+') {
            ++digit;
        }
        if (digit < file.text.size() && std::isdigit(static_cast<unsigned char>(file.text[digit]))) {
            addReading(Severity::error, read.start,
                       fieldWithToken(read, file.text.substr(read.start, read.end - read.start)) +
                           " is outside the range of " +
                           (isSigned ? "a signed number (-2147483648 to 2147483647)"
                                     : "an unsigned number (0 to 4294967295)") +
                           ": the read fails, and " + failureConsequence(read));
        } else {
            addReading(Severity::error, read.start,
                       "expected a number for the " + fieldName(read) + ", found " +
                           quoted(file.text, read.start) + ": " + failureConsequence(read));
        }
        return;
    }
    // Only a negative count is reported here; the count against the records is left to
    // reviewRecords.
    if (named(read, "count")) {
        if (read.value < 0) {
            addReading(Severity::error, read.start,
                       "the count " + std::to_string(read.value) + " is negative: the load makes no records");
        }
        return;
    }
    const std::optional<std::int64_t> written = writtenValue(file.text, read);
    // The text's own digits go into the message, since the read value may be larger than a 16-bit
    // part count holds; the sprite's kept count is added only when the callback reports something
    // other than 10.
    if (named(read, "part count") && read.value > Sprite::maxParts) {
        const std::size_t record = static_cast<std::size_t>(file.reads[index].record);
        std::string message = "a sprite holds at most 10 parts, but the part count is " +
                              file.text.substr(read.start, read.end - read.start) + ": the load reads all " +
                              std::to_string(read.value) + " parts and keeps the first 10";
        const std::uint16_t kept = keptPartCount(record);
        if (kept != Sprite::maxParts) {
            message += ", of which the sprite uses " + std::to_string(kept) +
                       " (the part count is kept to its low 16 bits)";
        }
        addReading(Severity::error, read.start, message);
        return;
    }
    // No warning when the text cannot be taken as an int64 or survives storage unchanged: 300 in a
    // low16Signed field passes, 40000 there is warned of as -25536.
    if (!written || *written == storedValue(read)) {
        return;
    }
    const std::string token = file.text.substr(read.start, read.end - read.start);
    switch (read.field.storage) {
    case Storage::low16Unsigned:
        addReading(Severity::warning, read.start,
                   fieldWithToken(read, token) + " is kept as " + std::to_string(storedValue(read)) +
                       ": the record holds only its low 16 bits (0 to 65535)");
        break;
    case Storage::low16Signed:
        addReading(Severity::warning, read.start,
                   fieldWithToken(read, token) + " reaches the part as " + std::to_string(storedValue(read)) +
                       ": parts keep only the low 16 bits of their offsets (-32768 to 32767)");
        break;
    // Here the written and stored values differ only through the 32-bit cut, as with 3000000000
    // kept as -1294967296.
    case Storage::whole:
        addReading(Severity::warning, read.start,
                   fieldWithToken(read, token) + " is read as the unsigned number " +
                       std::to_string(read.value) + " and kept as " + std::to_string(storedValue(read)));
        break;
    }
}

// The count against the records: records made from held values, a record cut short by the end
// of the file, and records or text that a count too small leaves unread.
void TextReview::reviewRecords(
    const std::function<std::string(std::size_t)>& describe,
    const std::function<std::vector<std::int32_t>(const std::string&)>& recordsInRest) {
    if (file.reads.empty()) {
        return;
    }
    const TokenRead& count = file.reads.front().read;
    // A failed count whose read starts at or past the end means the file holds no count at all.
    if (!count.succeeded && count.start >= file.text.size()) {
        addReading(Severity::warning, 0, "the file holds no count: the load makes no records");
        return;
    }
    const std::int64_t total = countValue();
    const auto real = static_cast<std::int64_t>(realRecords());
    for (std::size_t r = 0; r < spans.size(); ++r) {
        if (spans[r].failure) {
            // Each span with a failure left after the constructor's check is either cut short by
            // the end of the file or failed on a token; reviewCutShort tells the two apart.
            reviewCutShort(r);
        }
    }
    // The list's node count is signed 32-bit, which bounds the sprite list's unsigned count.
    if (programCount() > real) {
        std::size_t failedAt = file.text.size();
        for (const ReadLog::Entry& entry : file.reads) {
            if (!entry.read.succeeded && !entry.read.alreadyFailed) {
                failedAt = entry.read.start;
                break;
            }
        }
        const std::size_t padding = static_cast<std::size_t>(real);
        addReading(Severity::error, failedAt,
                   "the count on line " + std::to_string(countLine()) + " says " + std::to_string(total) +
                       ", but the file holds " + plural(real, "record", "records") + ": the load makes " +
                       std::to_string(programCount() - real) + " more from the values read last, each " +
                       describe(padding) + ", and pauses one second for each");
    }
    if (file.readerFailed) {
        // Once the reader has failed, the text after the last record is not judged.
        return;
    }
    std::size_t rest = file.endOffset;
    // Only record space after the last read means nothing is left over.
    while (rest < file.text.size() && isRecordSpace(file.text[rest])) {
        ++rest;
    }
    if (rest >= file.text.size()) {
        return;
    }
    // Whole records found in the leftover mean the count stopped too early, an error; no records
    // there mean stray text, only a warning.
    const std::vector<std::int32_t> ignored = recordsInRest(file.text.substr(rest));
    if (ignored.empty()) {
        addReading(Severity::warning, rest,
                   "text after the last record is ignored: " + quoted(file.text, rest));
        return;
    }
    const std::string why =
        total < 0 ? "the count on line " + std::to_string(countLine()) + " is negative"
                  : "the count on line " + std::to_string(countLine()) + " says " + std::to_string(total);
    addReading(Severity::error, rest,
               why + ", so the load stops here and ignores the " +
                   plural(static_cast<std::int64_t>(ignored.size()), "record", "records") +
                   (ignored.size() == 1 ? " that follows (" : " that follow (") +
                   (ignored.size() == 1 ? "id " : "ids ") + idList(ignored) + ")");
}

void TextReview::reviewCutShort(std::size_t record) {
    const std::size_t index = *spans[record].failure;
    const TokenRead& read = file.reads[index].read;
    // A failure inside the text is reported by reviewReads; only a read cut off by the end of the
    // file is handled here.
    if (read.start < file.text.size()) {
        return; // a token that cannot be read; its own finding tells what follows
    }
    // When a separator is what failed, the field due is the read after it, which the log must
    // hold.
    const std::size_t due = read.kind == TokenRead::Kind::separator ? index + 1 : index;
    const TokenRead& dueRead = file.reads[due].read;
    addReading(
        Severity::error, read.start,
        "the file ends inside record " + std::to_string(record + 1) + ", where the " + fieldName(dueRead) +
            " is due: it and the rest of the record take the value read last into their holding variable "
            "(" +
            std::to_string(dueRead.value) + ")");
}

} // namespace partsprite
