#include "tool/DataCheck.h"

#include "app/Startup.h"
#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "platform/Sleep.h"
#include "sprite/SheetCell.h"
#include "tool/BoundedLoad.h"
#include "tool/GameDataFile.h"
#include "tool/LineIndex.h"
#include "tool/ReadLog.h"
#include "tool/ReadableFile.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace partsprite {

namespace {

using Severity = Finding::Severity;
using Storage = RecordField::Storage;

// The part the demo shows and animates, and the two part ids its animation swaps.
constexpr std::int32_t shownSprite = 1;
constexpr std::int32_t standingPart = 1;
constexpr std::int32_t swappedPart = 5;

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A token as it stands in the file, cut short when long, with bytes that are not printable ASCII
// written as \xNN so that findings are always plain ASCII text.
std::string quoted(const std::string& text, std::size_t start) {
    constexpr std::size_t longest = 24;
    std::string result = "'";
    std::size_t i = start;
    for (; i < text.size() && !isWhiteSpace(text[i]) && i - start < longest; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            result += text[i];
        } else {
            static const char digits[] = "0123456789abcdef";
            result += "\\x";
            result += digits[byte >> 4];
            result += digits[byte & 15];
        }
    }
    if (i < text.size() && !isWhiteSpace(text[i])) {
        result += "...";
    }
    return result + "'";
}

std::string plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool named(const TokenRead& read, const char* name) {
    return read.field.name != nullptr && std::strcmp(read.field.name, name) == 0;
}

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
bool looksLikeNumbers(const std::string& word) {
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
           std::all_of(word.begin(), word.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-' || c == '+';
           });
}

std::string describePart(const SpritePart& part) {
    const std::string name = part.getName().empty() ? "an empty name" : "the name '" + part.getName() + "'";
    return "with " + name + ", id " + std::to_string(part.getId()) + ", sheet index " +
           std::to_string(part.getSheetIndex()) + ", column " + std::to_string(part.getColumn()) + ", row " +
           std::to_string(part.getRow()) + ", width " + std::to_string(part.getWidth()) + " and height " +
           std::to_string(part.getHeight());
}

std::string describeSprite(const Sprite& sprite) {
    std::string result = "with id " + std::to_string(sprite.getId()) + ", header values " +
                         std::to_string(sprite.getHeaderValue1()) + ", " +
                         std::to_string(sprite.getHeaderValue2()) + " and " +
                         std::to_string(sprite.getHeaderValue3()) + " and ";
    if (sprite.getPartCount() == 0) {
        return result + "no parts";
    }
    // Made from held values alone, so every part of such a record is the same.
    return result + plural(sprite.getPartCount(), "part", "parts") + ", each part " +
           std::to_string(sprite.getPartIds()[0]) + " at offset (" +
           std::to_string(sprite.getPartXOffsets()[0]) + ", " + std::to_string(sprite.getPartYOffsets()[0]) +
           ")";
}

// One text file as the loader read it.
struct LoadedText {
    std::string path;
    std::string text;
    std::vector<ReadLog::Entry> reads;
    bool readerFailed = false;
    std::size_t endOffset = 0;
};

// The reads of one record, and what became of it.
struct RecordSpan {
    std::size_t first = 0;
    std::size_t last = 0; // one past
    /// Its first read failed: the record is made from held values alone.
    bool padding = false;
    /// Index of the read at which the reader failed inside this record, if it did.
    std::optional<std::size_t> failure;
};

template <class List> LoadedText loadObserved(const std::string& path, List& list) {
    ReadLog log(ReadLog::Limit::onePaddingRecord);
    // Every read but a failed one takes at least one byte, so the file's size bounds the log of a
    // sound file; room made at once spares the log its copies as it grows.
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(path, unknown);
    log.reserve(
        unknown ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size + 16, std::uintmax_t{1} << 22)));
    const RecordReader reader = loadBounded(list, path, log);
    return LoadedText{path, reader.text(), log.takeEntries(), reader.failed(), reader.offset()};
}

// Loads `rest` as if it followed a count larger than any file holds, to learn how many complete
// records it contains, and their ids: the records a count that is too small leaves unread.
template <class List> std::vector<std::int32_t> recordsIn(const std::string& rest, const char* largestCount) {
    RecordReader reader = RecordReader::fromText(std::string(largestCount) + "," + rest);
    ReadLog log(ReadLog::Limit::completeRecords);
    ObservedReader observedReader(reader, log);
    List scratch;
    try {
        scratch.load(observedReader);
    } catch (const ReadLog::Stopped&) {
        // Ended at the first read after a failure.
    }
    std::vector<std::int32_t> ids;
    for (const auto* node = scratch.getNewest(); node != nullptr; node = node->older()) {
        if constexpr (std::is_same_v<List, SpritePartList>) {
            ids.push_back(node->getPart().getId());
        } else {
            ids.push_back(node->getSprite().getId());
        }
    }
    std::reverse(ids.begin(), ids.end());
    return ids;
}

std::string idList(const std::vector<std::int32_t>& ids) {
    constexpr std::size_t shown = 5;
    std::string result;
    for (std::size_t i = 0; i < ids.size() && i < shown; ++i) {
        result += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    }
    return ids.size() > shown ? result + ", ..." : result;
}

// Reviews one text file: what each read did, then what the records as a whole came to.
class TextReview {
public:
    TextReview(const LoadedText& loaded, bool hasNames, std::vector<Finding>& out)
        : file(loaded), lines(loaded.text), names(hasNames), findings(out) {
        for (std::size_t i = 0; i < file.reads.size(); ++i) {
            const std::int32_t record = file.reads[i].record;
            if (record < 0) {
                continue;
            }
            if (static_cast<std::size_t>(record) >= spans.size()) {
                spans.push_back(RecordSpan{i, i, !file.reads[i].read.succeeded, std::nullopt});
            }
            RecordSpan& span = spans.back();
            span.last = i + 1;
            const TokenRead& read = file.reads[i].read;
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

    void add(Severity severity, std::size_t offset, const std::string& message) {
        const LineIndex::Place place = lines.placeOf(offset);
        findings.push_back(Finding{file.path, place.line, place.column, severity, message});
    }

    // Whether record `record` was read whole, with nothing taken from held values.
    bool sound(std::size_t record) const {
        return record < spans.size() && !spans[record].padding && !spans[record].failure;
    }

    // The number of records the program's list ends up with: what the count says, never below 0
    // and, for the sprite list, within the signed 32-bit node count.
    std::int64_t programCount() const {
        if (!countRead()) {
            return 0;
        }
        return std::clamp<std::int64_t>(countValue(), 0, std::numeric_limits<std::int32_t>::max());
    }

    // The records that hold something of the file: all but those made from held values alone.
    std::size_t realRecords() const {
        return static_cast<std::size_t>(
            std::count_if(spans.begin(), spans.end(), [](const RecordSpan& span) { return !span.padding; }));
    }

    // Where the token for `name` (of part `part`) of record `record` stands.
    std::size_t placeOfField(std::size_t record, const char* name, std::int32_t part = -1) const {
        const RecordSpan& span = spans[record];
        for (std::size_t i = span.first; i < span.last; ++i) {
            const TokenRead& read = file.reads[i].read;
            if (named(read, name) && read.field.part == part) {
                return read.start;
            }
        }
        return file.reads[span.first].read.start;
    }

    std::size_t countOffset() const { return file.reads.empty() ? 0 : file.reads.front().read.start; }
    std::size_t countLine() const { return lines.placeOf(countOffset()).line; }
    std::int64_t countValue() const { return file.reads.empty() ? 0 : file.reads.front().read.value; }
    bool countRead() const { return !file.reads.empty() && file.reads.front().read.succeeded; }

    void reviewReads(const std::function<std::uint16_t(std::size_t)>& keptPartCount) {
        for (std::size_t i = 0; i < file.reads.size(); ++i) {
            const TokenRead& read = file.reads[i].read;
            if (read.alreadyFailed) {
                continue;
            }
            if (read.kind == TokenRead::Kind::separator) {
                reviewSeparator(i);
            } else if (isNumber(read.kind)) {
                reviewNumber(i, keptPartCount);
            } else if (read.succeeded) {
                const std::string word = file.text.substr(read.start, read.end - read.start);
                if (looksLikeNumbers(word)) {
                    add(Severity::error, read.start,
                        "the name " + quoted(file.text, read.start) +
                            " is a line of numbers: the record has no name (an empty name is saved as an "
                            "empty line, which the load skips), so its numbers are read as its name and the "
                            "rest of the file one field off");
                }
            }
        }
    }

    void reviewSeparator(std::size_t index) {
        const TokenRead& read = file.reads[index].read;
        if (!read.succeeded) {
            return; // at the end of the file; the records' review tells what that costs
        }
        const char taken = file.text[read.start];
        if (taken == ',') {
            return;
        }
        const auto byte = static_cast<unsigned char>(taken);
        const std::string after = index > 0 ? fieldName(file.reads[index - 1].read) : "count";
        if (!(std::isalnum(byte) || taken == '+' || taken == '-' || byte >= 0x80)) {
            add(Severity::warning, read.start,
                quoted(file.text, read.start).substr(0, 2) + "' serves as the separator after the " + after +
                    "; the program writes ','");
            return;
        }
        std::string message =
            "missing ',' after the " + after + ": the separator read takes '" + std::string(1, taken) + "'";
        const TokenRead* next = index + 1 < file.reads.size() && !file.reads[index + 1].read.alreadyFailed
                                    ? &file.reads[index + 1].read
                                    : nullptr;
        // A token of one character is taken whole; the next read then starts at the token after it.
        const bool wholeToken =
            read.end >= file.text.size() || isWhiteSpace(file.text[read.end]) || file.text[read.end] == ',';
        if (next == nullptr) {
            add(Severity::error, read.start, message);
            return;
        }
        if (wholeToken) {
            message += ", all of the token meant as the " + fieldName(*next) + ", so the " +
                       fieldName(*next) + " is read from what follows";
            if (!next->succeeded) {
                message += ", which cannot be read";
            } else {
                message += " (" +
                           (isNumber(next->kind)
                                ? std::to_string(next->value)
                                : "'" + file.text.substr(next->start, next->end - next->start) + "'") +
                           ") and every later field of the record shifts one place";
            }
        } else {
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
        add(Severity::error, read.start, message);
    }

    std::string failureConsequence(const TokenRead& read) const {
        if (named(read, "count")) {
            return "the count stays 0, so the load makes no records";
        }
        return std::string("from here on every read fails: the ") + fieldName(read) +
               " and every later number of the file keep the value read last into their holding variable "
               "(here " +
               std::to_string(read.value) + ")" + (names ? ", and every later name is empty" : "");
    }

    void reviewNumber(std::size_t index, const std::function<std::uint16_t(std::size_t)>& keptPartCount) {
        const TokenRead& read = file.reads[index].read;
        const bool isSigned = read.kind == TokenRead::Kind::signedNumber;
        if (!read.succeeded) {
            if (read.start >= file.text.size()) {
                return; // the end of the file; the records' review tells what that costs
            }
            std::size_t digit = read.start;
            if (file.text[digit] == '-' || file.text[digit] == '+') {
                ++digit;
            }
            if (digit < file.text.size() && std::isdigit(static_cast<unsigned char>(file.text[digit]))) {
                add(Severity::error, read.start,
                    fieldWithToken(read, file.text.substr(read.start, read.end - read.start)) +
                        " is outside the range of " +
                        (isSigned ? "a signed number (-2147483648 to 2147483647)"
                                  : "an unsigned number (0 to 4294967295)") +
                        ": the read fails, and " + failureConsequence(read));
            } else {
                add(Severity::error, read.start,
                    "expected a number for the " + fieldName(read) + ", found " +
                        quoted(file.text, read.start) + ": " + failureConsequence(read));
            }
            return;
        }
        if (named(read, "count")) {
            if (read.value < 0) {
                add(Severity::error, read.start,
                    "the count " + std::to_string(read.value) + " is negative: the load makes no records");
            }
            return;
        }
        const std::optional<std::int64_t> written = writtenValue(file.text, read);
        if (named(read, "part count") && read.value > Sprite::maxParts) {
            const std::size_t record = static_cast<std::size_t>(file.reads[index].record);
            std::string message = "a sprite holds at most 10 parts, but the part count is " +
                                  file.text.substr(read.start, read.end - read.start) +
                                  ": the load reads all " + std::to_string(read.value) +
                                  " parts and keeps the first 10";
            const std::uint16_t kept = keptPartCount(record);
            if (kept != Sprite::maxParts) {
                message += ", of which the sprite uses " + std::to_string(kept) +
                           " (the part count is kept to its low 16 bits)";
            }
            add(Severity::error, read.start, message);
            return;
        }
        if (!written || *written == storedValue(read)) {
            return;
        }
        const std::string token = file.text.substr(read.start, read.end - read.start);
        switch (read.field.storage) {
        case Storage::low16Unsigned:
            add(Severity::warning, read.start,
                fieldWithToken(read, token) + " is kept as " + std::to_string(storedValue(read)) +
                    ": the record holds only its low 16 bits (0 to 65535)");
            break;
        case Storage::low16Signed:
            add(Severity::warning, read.start,
                fieldWithToken(read, token) + " reaches the part as " + std::to_string(storedValue(read)) +
                    ": parts keep only the low 16 bits of their offsets (-32768 to 32767)");
            break;
        case Storage::whole:
            add(Severity::warning, read.start,
                fieldWithToken(read, token) + " is read as the unsigned number " +
                    std::to_string(read.value) + " and kept as " + std::to_string(storedValue(read)));
            break;
        }
    }

    // The count against the records: records made from held values, a record cut short by the end
    // of the file, and records or text that a count too small leaves unread.
    void reviewRecords(const std::function<std::string(std::size_t)>& describe,
                       const std::function<std::vector<std::int32_t>(const std::string&)>& recordsInRest) {
        if (file.reads.empty()) {
            return;
        }
        const TokenRead& count = file.reads.front().read;
        if (!count.succeeded && count.start >= file.text.size()) {
            add(Severity::warning, 0, "the file holds no count: the load makes no records");
            return;
        }
        const std::int64_t total = countValue();
        const auto real = static_cast<std::int64_t>(realRecords());
        for (std::size_t r = 0; r < spans.size(); ++r) {
            if (spans[r].failure) {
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
            add(Severity::error, failedAt,
                "the count on line " + std::to_string(countLine()) + " says " + std::to_string(total) +
                    ", but the file holds " + plural(real, "record", "records") + ": the load makes " +
                    std::to_string(programCount() - real) + " more from the values read last, each " +
                    describe(padding) + ", and pauses one second for each");
        }
        if (file.readerFailed) {
            return;
        }
        std::size_t rest = file.endOffset;
        while (rest < file.text.size() && isWhiteSpace(file.text[rest])) {
            ++rest;
        }
        if (rest >= file.text.size()) {
            return;
        }
        const std::vector<std::int32_t> ignored = recordsInRest(file.text.substr(rest));
        if (ignored.empty()) {
            add(Severity::warning, rest, "text after the last record is ignored: " + quoted(file.text, rest));
            return;
        }
        const std::string why =
            total < 0 ? "the count on line " + std::to_string(countLine()) + " is negative"
                      : "the count on line " + std::to_string(countLine()) + " says " + std::to_string(total);
        add(Severity::error, rest,
            why + ", so the load stops here and ignores the " +
                plural(static_cast<std::int64_t>(ignored.size()), "record", "records") +
                (ignored.size() == 1 ? " that follows (" : " that follow (") +
                (ignored.size() == 1 ? "id " : "ids ") + idList(ignored) + ")");
    }

    void reviewCutShort(std::size_t record) {
        const std::size_t index = *spans[record].failure;
        const TokenRead& read = file.reads[index].read;
        if (read.start < file.text.size()) {
            return; // a token that cannot be read; its own finding tells what follows
        }
        const std::size_t due = read.kind == TokenRead::Kind::separator ? index + 1 : index;
        const TokenRead& dueRead = file.reads[due].read;
        add(Severity::error, read.start,
            "the file ends inside record " + std::to_string(record + 1) + ", where the " +
                fieldName(dueRead) +
                " is due: it and the rest of the record take the value read last into their holding variable "
                "(" +
                std::to_string(dueRead.value) + ")");
    }

    const LoadedText& file;
    LineIndex lines;
    bool names;
    std::vector<Finding>& findings;
    std::vector<RecordSpan> spans;
};

// The datafile's entries before its DAT_END.
std::size_t entryCount(const DATAFILE* data) {
    std::size_t count = 0;
    while (data[count].type != DAT_END) {
        ++count;
    }
    return count;
}

std::string typeName(int type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((type >> shift) & 0xff);
        if (c != ' ') {
            name += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
        }
    }
    return name;
}

} // namespace

int DataCheck::count(Finding::Severity severity) const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(),
                      [severity](const Finding& finding) { return finding.severity == severity; }));
}

bool DataCheck::run() {
    // The loaders pause one second per record, and lookups per miss; the check never waits.
    struct NoPauses {
        SleepHandler previous = setSleepHandler([](std::uint32_t) {});
        ~NoPauses() { setSleepHandler(previous); }
    } noPauses;
    findings.clear();
    readErrors.clear();
    for (const std::string* path : {&files.parts, &files.sprites, &files.data}) {
        const std::string reason = unreadableReason(*path);
        if (!reason.empty()) {
            readErrors.push_back("cannot read " + *path + ": " + reason);
        }
    }
    if (!readErrors.empty()) {
        return false;
    }
    struct DataDeleter {
        void operator()(DATAFILE* data) const { unload_datafile(data); }
    };
    std::unique_ptr<DATAFILE, DataDeleter> owned;
    if (loaded == nullptr) {
        std::string dataError;
        owned.reset(loadToolData(files.data, dataError));
        if (owned == nullptr) {
            readErrors.push_back(dataError);
            return false;
        }
    }
    DATAFILE* const data = loaded != nullptr ? loaded : owned.get();

    SpritePartList catalogue;
    const LoadedText partsText = loadObserved(files.parts, catalogue);
    SpriteList sprites;
    const LoadedText spritesText = loadObserved(files.sprites, sprites);

    std::vector<const SpritePart*> parts;
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        parts.push_back(&node->getPart());
    }
    std::reverse(parts.begin(), parts.end());
    std::vector<Sprite*> spriteRecords;
    for (SpriteNode* node = sprites.getNewest(); node != nullptr; node = node->older()) {
        spriteRecords.push_back(&node->getSprite());
    }
    std::reverse(spriteRecords.begin(), spriteRecords.end());
    // Ids and the last record that gives each, so that large files are checked in linear time;
    // the lists' own lookups walk every node.
    std::unordered_set<std::int32_t> partIds;
    std::unordered_map<std::int32_t, std::size_t> lastPartRecord;
    for (std::size_t r = 0; r < parts.size(); ++r) {
        partIds.insert(parts[r]->getId());
    }
    std::unordered_set<std::int32_t> spriteIds;
    std::unordered_map<std::int32_t, std::size_t> lastSpriteRecord;
    for (std::size_t r = 0; r < spriteRecords.size(); ++r) {
        spriteIds.insert(spriteRecords[r]->getId());
    }

    std::vector<Finding> partFindings;
    TextReview partReview(partsText, true, partFindings);
    partReview.reviewReads([](std::size_t) { return std::uint16_t{0}; });
    partReview.reviewRecords(
        [&parts](std::size_t record) {
            return record < parts.size() ? describePart(*parts[record]) : std::string();
        },
        [](const std::string& rest) { return recordsIn<SpritePartList>(rest, "2147483647"); });

    std::vector<Finding> spriteFindings;
    TextReview spriteReview(spritesText, false, spriteFindings);
    spriteReview.reviewReads([&spriteRecords](std::size_t record) {
        return record < spriteRecords.size() ? spriteRecords[record]->getPartCount() : std::uint16_t{0};
    });
    spriteReview.reviewRecords(
        [&spriteRecords](std::size_t record) {
            return record < spriteRecords.size() ? describeSprite(*spriteRecords[record]) : std::string();
        },
        [](const std::string& rest) { return recordsIn<SpriteList>(rest, "4294967295"); });
    for (std::vector<Finding>* group : {&partFindings, &spriteFindings}) {
        for (Finding& finding : *group) {
            finding.fromReading = true;
        }
    }

    std::vector<Finding> dataFindings;
    const std::string background = backgroundProblem(data);
    if (!background.empty()) {
        dataFindings.push_back(Finding{files.data, 0, 0, Severity::error,
                                       background + " (the program does not start without it)"});
    }

    // The catalogue against the datafile: every part's sheet and cell, checked the way drawing
    // checks them, and ids given twice.
    const std::size_t entries = entryCount(data);
    // A target of the depth the sheets were loaded at, which is the screen's in the program.
    const int depth = entries > 0 && data[0].type == DAT_BITMAP
                          ? bitmap_color_depth(static_cast<BITMAP*>(data[0].dat))
                          : 24;
    BITMAP* const probe = create_bitmap_ex(depth, 1, 1);
    const std::size_t realParts = std::min(partReview.realRecords(), parts.size());
    for (std::size_t r = 0; r < realParts; ++r) {
        lastPartRecord[parts[r]->getId()] = r;
    }
    for (std::size_t r = 0; r < realParts; ++r) {
        if (!partReview.sound(r)) {
            continue; // what held values made of it is told where the reads failed
        }
        const SpritePart& part = *parts[r];
        const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * part.getWidth(),
                             static_cast<std::int64_t>(part.getRow()) * part.getHeight(), part.getWidth(),
                             part.getHeight()};
        const std::size_t sheet = part.getSheetIndex();
        if (cell.sourceIn(data, part.getSheetIndex(), probe) == nullptr) {
            if (sheet >= entries) {
                partReview.add(Severity::error, partReview.placeOfField(r, "sheet index"),
                               "sheet index " + std::to_string(sheet) + " names no entry: " + files.data +
                                   (entries == 0 ? std::string(" holds none")
                                                 : " holds entries 0 to " + std::to_string(entries - 1)) +
                                   ", so the part is never drawn");
            } else if (data[sheet].type != DAT_BITMAP) {
                partReview.add(Severity::error, partReview.placeOfField(r, "sheet index"),
                               "entry " + std::to_string(sheet) + " of " + files.data +
                                   " is not a bitmap (its type is " + typeName(data[sheet].type) +
                                   "), so the part is never drawn");
            } else if (cell.width == 0 || cell.height == 0) {
                partReview.add(
                    Severity::error, partReview.placeOfField(r, cell.width == 0 ? "width" : "height"),
                    std::string("the cell is empty (its ") + (cell.width == 0 ? "width" : "height") +
                        " is 0), so the part is never drawn");
            } else {
                const auto* bitmap = static_cast<const BITMAP*>(data[sheet].dat);
                partReview.add(Severity::error, partReview.placeOfField(r, "column"),
                               "the cell of " + std::to_string(cell.width) + "x" +
                                   std::to_string(cell.height) + " at (" + std::to_string(cell.x) + ", " +
                                   std::to_string(cell.y) + ") reaches outside entry " +
                                   std::to_string(sheet) + ", which is " + std::to_string(bitmap->w) + "x" +
                                   std::to_string(bitmap->h) + ", so the part is never drawn");
            }
        }
        if (const std::size_t later = lastPartRecord[part.getId()]; later != r) {
            partReview.add(Severity::warning, partReview.placeOfField(r, "id"),
                           "part id " + std::to_string(part.getId()) + " is given again by record " +
                               std::to_string(later + 1) +
                               ", which every lookup finds instead, so this record is never used");
        }
    }
    destroy_bitmap(probe);

    // The sprite list against the catalogue, and what the demo needs of it.
    const std::size_t realSprites = std::min(spriteReview.realRecords(), spriteRecords.size());
    const std::int64_t assembled = spriteReview.programCount();
    for (std::size_t r = 0; r < realSprites; ++r) {
        lastSpriteRecord[spriteRecords[r]->getId()] = r;
    }
    for (std::size_t r = 0; r < realSprites; ++r) {
        if (!spriteReview.sound(r)) {
            continue; // what held values made of it is told where the reads failed
        }
        const Sprite& sprite = *spriteRecords[r];
        for (std::uint16_t i = 0; i < sprite.getPartCount(); ++i) {
            const std::int32_t id = sprite.getPartIds()[i];
            if (partIds.count(id) == 0) {
                spriteReview.add(
                    Severity::error, spriteReview.placeOfField(r, "part id", i),
                    "part " + std::to_string(id) +
                        " is not in the catalogue: every assembly of this sprite pauses one second "
                        "for it and puts the default part (cell 1, 1 of entry 3) in its place");
            }
        }
        const std::size_t later = lastSpriteRecord[sprite.getId()];
        const bool shadowed = later != r;
        if (shadowed) {
            spriteReview.add(Severity::warning, spriteReview.placeOfField(r, "id"),
                             "sprite id " + std::to_string(sprite.getId()) + " is given again by record " +
                                 std::to_string(later + 1) +
                                 ", which every lookup finds instead, so this record is never used");
        }
        if (!shadowed && (sprite.getId() < 1 || sprite.getId() > assembled)) {
            spriteReview.add(Severity::warning, spriteReview.placeOfField(r, "id"),
                             "sprite " + std::to_string(sprite.getId()) +
                                 " is never assembled: the program assembles the sprites with ids 1 to " +
                                 std::to_string(assembled) + " (the count)");
        }
    }
    // Only when every record the program makes comes from the file: records made from held values
    // are told of where the reads failed, and a damaged count would make this a long walk.
    std::vector<std::int32_t> missing;
    for (std::int64_t id = 2; assembled <= static_cast<std::int64_t>(realSprites) && id <= assembled; ++id) {
        if (spriteIds.count(static_cast<std::int32_t>(id)) == 0) {
            missing.push_back(static_cast<std::int32_t>(id));
        }
    }
    if (!missing.empty()) {
        spriteReview.add(
            Severity::warning, spriteReview.countOffset(),
            std::string(missing.size() == 1 ? "no sprite has the id " : "no sprites have the ids ") +
                idList(missing) + ": the program assembles ids 1 to " + std::to_string(assembled) +
                " and pauses one second for each missing one, at start and at every part swap");
    }
    if (!sprites.contains(shownSprite)) {
        spriteReview.add(Severity::error, spriteReview.countOffset(),
                         "no sprite has the id 1: the program shows sprite 1, and without it every frame "
                         "pauses one second");
    } else {
        const std::size_t record = static_cast<std::size_t>(static_cast<std::int32_t>(spriteRecords.size()) -
                                                            1 - sprites.indexOf(shownSprite));
        const Sprite& sprite = *spriteRecords[record];
        const std::int32_t* const ids = sprite.getPartIds();
        const auto holds = [&](std::int32_t id) {
            return std::find(ids, ids + sprite.getPartCount(), id) != ids + sprite.getPartCount();
        };
        const std::size_t place =
            spriteReview.sound(record) ? spriteReview.placeOfField(record, "id") : spriteReview.countOffset();
        if (!holds(standingPart) && !holds(swappedPart)) {
            spriteReview.add(
                Severity::warning, place,
                "sprite 1 holds neither part 1 nor part 5: the program's animation swaps the first "
                "part 1 of sprite 1 for part 5 and back, so sprite 1 never changes");
        } else {
            for (const std::int32_t id : {standingPart, swappedPart}) {
                if (!holds(id) && partIds.count(id) == 0) {
                    spriteReview.add(
                        Severity::error, place,
                        "the program's animation swaps part " +
                            std::to_string(standingPart + swappedPart - id) + " of sprite 1 for part " +
                            std::to_string(id) +
                            ", which is not in the catalogue: every such swap pauses one second and "
                            "shows the default part");
                }
            }
        }
    }

    for (std::vector<Finding>* group : {&partFindings, &spriteFindings, &dataFindings}) {
        std::stable_sort(group->begin(), group->end(), [](const Finding& a, const Finding& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        findings.insert(findings.end(), group->begin(), group->end());
    }
    return true;
}

} // namespace partsprite
