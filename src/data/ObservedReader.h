#pragma once

#include "data/ReadObserver.h"
#include "data/RecordField.h"
#include "data/RecordReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace partsprite {

/// A RecordReader whose every read is told to an observer, with the label of the field it is for.
/// The loaders are built for both readers from one source, so an observed load reads exactly what
/// a plain one reads, in the same order, while the plain reader carries no trace of observing.
class ObservedReader {
public:
    /// Neither is owned; both must outlive this reader.
    ObservedReader(RecordReader& reader, ReadObserver& observer)
        : file(reader), watcher(observer), tellCommas(observer.hearsCommas()) {}

    /// As the RecordReader reads of the same names, each then reported to the observer (which may
    /// throw to end the load).
    bool readSigned(std::int32_t& destination, RecordField field = {});
    bool readUnsigned(std::uint32_t& destination, RecordField field = {});
    bool readSeparator();
    bool readWord(std::string& destination, RecordField field = {});

    /// As RecordReader::nextWordIs; a look ahead, not a read, so the observer is not told.
    bool nextWordIs(std::string_view word) const { return file.nextWordIs(word); }

    bool failed() const { return file.failed(); }

private:
    void report(TokenRead::Kind kind, RecordField field, std::size_t before, bool wasFailed, bool succeeded,
                std::int64_t value);

    RecordReader& file;
    ReadObserver& watcher;
    bool tellCommas = true;
};

} // namespace partsprite
