#include "folder/TextReview.h"

#include "data/RecordReader.h"
#include "folder/FindingText.h"
#include "sprite/Sprite.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace partsprite {

namespace {

using Severity = Finding::Severity;
using Storage = RecordField::Storage;

// The fields that the checks of a record ask the places of belong to no part or to one of the
// ten parts a sprite keeps.
constexpr std::int32_t keptParts = Sprite::maxParts;

// Whether `field` is `name`. Asked for most reads, and most fields differ from the first
// character, so that is compared before the call.
bool sameName(const char* field, const char* name) {
    return field[0] == name[0] && std::strcmp(field, name) == 0;
}

bool named(const TokenRead& read, const char* name) {
    return read.field.name != nullptr && sameName(read.field.name, name);
}

std::string fieldName(const RecordField& field) {
    std::string name = field.name != nullptr ? field.name : "separator";
    if (field.part >= 0) {
        name += " of part " + std::to_string(field.part + 1);
    }
    return name;
}

std::string fieldName(const TokenRead& read) {
    return fieldName(read.field);
}

// "the width 70000", "the x offset 40000 of part 2": a field as the author wrote it.
std::string fieldWithToken(const TokenRead& read, std::string_view token) {
    std::string result = std::string("the ") + (read.field.name != nullptr ? read.field.name : "separator") +
                         " " + shownText(token);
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
    std::size_t i = read.start;
    const bool negative = i < read.end && text[i] == '-';
    if (i < read.end && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    std::int64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(text.data() + i, text.data() + read.end, magnitude);
    if (error != std::errc() || stop != text.data() + read.end) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

// What the record ends up with for a number read into a field of this storage.
std::int64_t storedValue(const TokenRead& read) {
    switch (read.field.storage) {
    case Storage::low16Unsigned:
        return static_cast<std::uint16_t>(read.value);
    case Storage::low16Signed:
        return static_cast<std::int16_t>(read.value);
    case Storage::whole:
        break;
    }
    return static_cast<std::int32_t>(read.value);
}

// A word made of digits, signs and commas only: numbers read where a name is due.
// Asked of every name: the test that a name fails at its first letter goes first.
bool looksLikeNumbers(std::string_view word) {
    return std::all_of(word.begin(), word.end(),
                       [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-' ||
                                  c == '+';
                       }) &&
           std::any_of(word.begin(), word.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

TextReview::TextReview(std::string path, const RecordReader& loadReader, bool hasNames,
                       RecordChecks& recordChecks, FindingSink& sink)
    : reader(loadReader), text(loadReader.text()), names(hasNames), checks(recordChecks),
      found(std::move(path), loadReader.text(), sink) {}

void TextReview::tokenRead(const TokenRead& read) {
    survey.tokenRead(read); // may end the load, before this read counts
    if (separatorWaits) {
        reviewSeparator(separator, beforeSeparatorRead ? &beforeSeparator : nullptr,
                        read.alreadyFailed ? nullptr : &read);
        separatorWaits = false;
    }
    if (read.field.startsRecord) {
        recordEnded();
        fields.clear();
        recordStart = read.start;
    }
    if (read.field.name != nullptr && read.field.part < keptParts) {
        fields.push_back(FieldPlace{read.field.name, read.field.part, read.start});
    }
    if (!read.alreadyFailed) {
        if (read.kind == TokenRead::Kind::separator) {
            // A ',' read and a separator missing at the end say nothing; the rest wait.
            if (read.succeeded && text[read.start] != ',') {
                separator = read;
                separatorWaits = true;
                beforeSeparator = previousField;
                beforeSeparatorRead = anyRead;
            }
        } else if (isNumber(read.kind)) {
            reviewNumber(read);
        } else if (read.succeeded) {
            reviewWord(read);
        }
    }
    previousField = read.field;
    anyRead = true;
    if (found.holding()) {
        releaseFound();
    }
}

// The record that has just ended, or the head of the file before the first record.
void TextReview::recordEnded() {
    if (!headDone) {
        headDone = true;
        countLine =
            1 + static_cast<std::size_t>(std::count(
                    text.begin(),
                    text.begin() + static_cast<std::ptrdiff_t>(std::min(survey.countOffset(), text.size())),
                    '\n'));
        checks.headRead(*this);
        return;
    }
    // The read that began the next record has been counted already.
    checks.recordRead(*this, static_cast<std::size_t>(survey.currentRecord() - 1));
}

void TextReview::finish(const std::function<std::string(std::size_t)>& describe,
                        const std::function<std::vector<std::int32_t>(const std::string&)>& recordsInRest) {
    if (separatorWaits) {
        reviewSeparator(separator, beforeSeparatorRead ? &beforeSeparator : nullptr, nullptr);
        separatorWaits = false;
    }
    if (!headDone) {
        recordEnded();
    } else if (survey.currentRecord() >= 0) {
        checks.recordRead(*this, static_cast<std::size_t>(survey.currentRecord()));
    }
    reviewRecords(describe, recordsInRest);
    found.releaseAll();
}

void TextReview::releaseFound() {
    // Until the head has been read, a finding may still come at the count; after a failure, the
    // records' review may place one where it happened; the waiting separator's is still to come.
    std::size_t before = headDone ? recordStart : 0;
    if (!survey.countRead()) {
        before = 0; // "the file holds no count" stands at its start
    }
    if (survey.firstFailure()) {
        before = std::min(before, survey.firstFailure()->start);
    }
    if (separatorWaits) {
        before = std::min(before, separator.start);
    }
    found.release(before);
}

void TextReview::add(Severity severity, std::size_t offset, const std::string& message, Order order) {
    found.add(offset, order, severity, message, false);
}

void TextReview::addReading(Severity severity, std::size_t offset, const std::string& message) {
    found.add(offset, Order::reading, severity, message, true);
}

std::size_t TextReview::placeOfField(const char* name, std::int32_t part) const {
    for (const FieldPlace& field : fields) {
        if (field.part == part && sameName(field.name, name)) {
            return field.offset;
        }
    }
    return recordStart;
}

void TextReview::reviewWord(const TokenRead& read) {
    const std::string_view word = std::string_view(text).substr(read.start, read.end - read.start);
    // Asked of every name, and a name is seldom made of numbers: asked once.
    if (!looksLikeNumbers(word)) {
        return;
    }
    // An animation's direction: the check of the records names a word it does not know, but only
    // the review sees the numbers of a record read one field off.
    if (named(read, "direction")) {
        if (word.find(',') != std::string_view::npos) {
            addReading(Severity::error, read.start,
                       "the " + fieldName(read) + " " + quoted(text, read.start) +
                           " is a line of numbers: the record has no " + fieldName(read) +
                           ", so its numbers are read as its " + fieldName(read) +
                           " and the rest of the file one field off");
        }
        return;
    }
    if (word.find(',') == std::string_view::npos) {
        // One number alone reads as a name, and the record after it as meant; but such a name
        // cannot be told from the first number of a record whose name is missing.
        addReading(Severity::error, read.start,
                   "the name " + quoted(text, read.start) +
                       " is a number: names are words that are not numbers, so that a record whose name is "
                       "missing shows as such");
        return;
    }
    addReading(Severity::error, read.start,
               "the name " + quoted(text, read.start) +
                   " is a line of numbers: the record has no name (an empty name is saved as an "
                   "empty line, which the load skips), so its numbers are read as its name and the "
                   "rest of the file one field off");
}

void TextReview::reviewSeparator(const TokenRead& read, const RecordField* before, const TokenRead* next) {
    if (!read.succeeded) {
        return; // at the end of the file; the records' review tells what that costs
    }
    const char taken = text[read.start];
    if (taken == ',') {
        return;
    }
    const auto byte = static_cast<unsigned char>(taken);
    const std::string after = before != nullptr ? fieldName(*before) : "count";
    if (!(std::isalnum(byte) || taken == '+' || taken == '-' || byte >= 0x80)) {
        addReading(Severity::warning, read.start,
                   quotedText(std::string_view(text).substr(read.start, 1)) +
                       " serves as the separator after the " + after + "; the program writes ','");
        return;
    }
    std::string message = "missing ',' after the " + after + ": the separator read takes " +
                          quotedText(std::string_view(&taken, 1));
    // A token of one character is taken whole; the next read then starts at the token after it.
    const bool wholeToken =
        read.end >= text.size() || RecordReader::isWhiteSpace(text[read.end]) || text[read.end] == ',';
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
                (isNumber(next->kind)
                     ? std::to_string(next->value)
                     : quotedText(std::string_view(text).substr(next->start, next->end - next->start))) +
                ") and every later field of the record shifts one place";
        }
    } else {
        message += ", the first character of the " + fieldName(*next);
        if (!next->succeeded) {
            message += ", which then cannot be read";
        } else if (isNumber(next->kind)) {
            message += ", which then reads as " + std::to_string(next->value);
        } else {
            message += ", which then reads as " +
                       quotedText(std::string_view(text).substr(next->start, next->end - next->start));
        }
    }
    addReading(Severity::error, read.start, message);
}

std::string TextReview::failureConsequence(const TokenRead& read) const {
    if (named(read, "count")) {
        return "the count stays 0, so the load makes no records";
    }
    if (read.field.beforeCount) {
        return "the file's form cannot be told, so the load makes no records";
    }
    return std::string("from here on every read fails: the ") + fieldName(read) +
           " and every later number of the file keep the value read last into their holding variable "
           "(here " +
           std::to_string(read.value) + ")" + (names ? ", and every later name is empty" : "");
}

void TextReview::reviewNumber(const TokenRead& read) {
    const bool isSigned = read.kind == TokenRead::Kind::signedNumber;
    if (!read.succeeded) {
        if (read.start >= text.size()) {
            return; // the end of the file; the records' review tells what that costs
        }
        std::size_t digit = read.start;
        if (text[digit] == '-' || text[digit] == '+') {
            ++digit;
        }
        if (digit < text.size() && std::isdigit(static_cast<unsigned char>(text[digit]))) {
            addReading(
                Severity::error, read.start,
                fieldWithToken(read, std::string_view(text).substr(read.start, read.end - read.start)) +
                    " is outside the range of " +
                    (isSigned ? "a signed number (-2147483648 to 2147483647)"
                              : "an unsigned number (0 to 4294967295)") +
                    ": the read fails, and " + failureConsequence(read));
        } else {
            addReading(Severity::error, read.start,
                       "expected a number for the " + fieldName(read) + ", found " +
                           quoted(text, read.start) + ": " + failureConsequence(read));
        }
        return;
    }
    if (survey.currentRecord() < 0 && named(read, "count")) {
        if (read.value < 0) {
            addReading(Severity::error, read.start,
                       "the count " + std::to_string(read.value) + " is negative: the load makes no records");
        }
        return;
    }
    if (read.value > Sprite::maxParts && named(read, "part count")) {
        std::string message = "a sprite holds at most 10 parts, but the part count is " +
                              text.substr(read.start, read.end - read.start) + ": the load reads all " +
                              std::to_string(read.value) + " parts and keeps the first 10";
        // What the sprite keeps: the low 16 bits, then at most ten.
        const std::uint16_t kept = std::min(static_cast<std::uint16_t>(read.value), Sprite::maxParts);
        if (kept != Sprite::maxParts) {
            message += ", of which the sprite uses " + std::to_string(kept) +
                       " (the part count is kept to its low 16 bits)";
        }
        addReading(Severity::error, read.start, message);
        return;
    }
    // The number as written is the one read, except for a '-' before an unsigned number, which
    // the read takes modulo 2^32; only then is the text parsed again.
    const bool negatedUnsigned = read.kind == TokenRead::Kind::unsignedNumber && text[read.start] == '-';
    const std::optional<std::int64_t> written =
        negatedUnsigned ? writtenValue(text, read) : std::optional<std::int64_t>(read.value);
    if (!written || *written == storedValue(read)) {
        return;
    }
    const std::string_view token = std::string_view(text).substr(read.start, read.end - read.start);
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
    if (!survey.countRead() && survey.countOffset() >= text.size()) {
        addReading(Severity::warning, 0, "the file holds no count: the load makes no records");
        return;
    }
    const std::int64_t total = survey.countValue();
    const auto real = static_cast<std::int64_t>(survey.realRecords());
    const std::optional<TokenRead>& failure = survey.firstFailure();
    if (survey.failureCutsRecord()) {
        reviewCutShort();
    }
    // The list's node count is signed 32-bit, which bounds the sprite list's unsigned count.
    if (survey.programCount() > real) {
        const std::size_t failedAt = failure ? failure->start : text.size();
        const std::size_t padding = static_cast<std::size_t>(real);
        addReading(Severity::error, failedAt,
                   "the count on line " + std::to_string(countLine) + " says " + std::to_string(total) +
                       ", but the file holds " + plural(real, "record", "records") + ": the load makes " +
                       std::to_string(survey.programCount() - real) +
                       " more from the values read last, each " + describe(padding) +
                       (loaderPauses ? ", and pauses one second for each" : ""));
    }
    if (reader.failed()) {
        return;
    }
    std::size_t rest = reader.offset();
    while (rest < text.size() && RecordReader::isWhiteSpace(text[rest])) {
        ++rest;
    }
    if (rest >= text.size()) {
        return;
    }
    const std::vector<std::int32_t> ignored = recordsInRest(text.substr(rest));
    if (ignored.empty()) {
        addReading(Severity::warning, rest, "text after the last record is ignored: " + quoted(text, rest));
        return;
    }
    const std::string why =
        total < 0 ? "the count on line " + std::to_string(countLine) + " is negative"
                  : "the count on line " + std::to_string(countLine) + " says " + std::to_string(total);
    addReading(Severity::error, rest,
               why + ", so the load stops here and ignores the " +
                   plural(static_cast<std::int64_t>(ignored.size()), "record", "records") +
                   (ignored.size() == 1 ? " that follows (" : " that follow (") +
                   (ignored.size() == 1 ? "id " : "ids ") + idList(ignored) + ")");
}

void TextReview::reviewCutShort() {
    const TokenRead& read = *survey.firstFailure();
    if (read.start < text.size()) {
        return; // a token that cannot be read; its own finding tells what follows
    }
    // A separator fails only at the end, and then the number after it is what is missing.
    const TokenRead& dueRead = read.kind == TokenRead::Kind::separator && survey.readAfterFailure()
                                   ? *survey.readAfterFailure()
                                   : read;
    const auto record = survey.failureRecord();
    addReading(
        Severity::error, read.start,
        "the file ends inside record " + std::to_string(record + 1) + ", where the " + fieldName(dueRead) +
            " is due: it and the rest of the record take the value read last into their holding variable "
            "(" +
            std::to_string(dueRead.value) + ")");
}

} // namespace partsprite
