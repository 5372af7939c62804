/*
 * Wraps each RecordReader read so the observer learns what it read: the offset and failure state
 * are taken first, the read is handed on, and report turns the offsets into a TokenRead. The
 * token's start skips the leading white space, so it spans only what the token consumed.
 * Separators read whole as a comma go unreported when the observer declined commas.
 */
#include "data/ObservedReader.h"

namespace partsprite {

bool ObservedReader::readSigned(std::int32_t& destination, RecordField field) {
    const std::size_t before = file.offset();
    // Lets the observer tell a read made on an already failed reader from one that failed itself.
    const bool wasFailed = file.failed();
    const bool succeeded = file.readSigned(destination);
    report(TokenRead::Kind::signedNumber, field, before, wasFailed, succeeded, destination);
    return succeeded;
}

bool ObservedReader::readUnsigned(std::uint32_t& destination, RecordField field) {
    const std::size_t before = file.offset();
    const bool wasFailed = file.failed();
    const bool succeeded = file.readUnsigned(destination);
    report(TokenRead::Kind::unsignedNumber, field, before, wasFailed, succeeded, destination);
    return succeeded;
}

bool ObservedReader::readSeparator() {
    const std::size_t before = file.offset();
    const bool wasFailed = file.failed();
    const bool succeeded = file.readSeparator();
    // A separator read consumes the white space before it and then one character.
    if (!tellCommas && succeeded && !wasFailed && file.offset() > before &&
        file.text()[file.offset() - 1] == ',') {
        // Only a comma that was read successfully is skipped; failures and other separators are
        // still told.
        return succeeded;
    }
    report(TokenRead::Kind::separator, RecordField{}, before, wasFailed, succeeded, 0);
    return succeeded;
}

bool ObservedReader::readWord(std::string& destination, RecordField field) {
    const std::size_t before = file.offset();
    const bool wasFailed = file.failed();
    const bool succeeded = file.readWord(destination);
    report(TokenRead::Kind::word, field, before, wasFailed, succeeded, 0);
    return succeeded;
}

void ObservedReader::report(TokenRead::Kind kind, RecordField field, std::size_t before, bool wasFailed,
                            bool succeeded, std::int64_t value) {
    TokenRead read;
    read.kind = kind;
    read.field = field;
    read.start = before;
    // Every read skips white space first; what it consumed after that is the token.
    const std::string& text = file.text();
    const std::size_t after = file.offset();
    // For example, a read from offset 3 over "  12" ends at 7, so the token runs from 5 to 7.
    while (read.start < after && RecordReader::isWhiteSpace(text[read.start])) {
        ++read.start;
    }
    read.end = after;
    read.succeeded = succeeded;
    read.alreadyFailed = wasFailed;
    read.value = value;
    watcher.tokenRead(read);
}

} // namespace partsprite
