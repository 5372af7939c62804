#pragma once

#include "data/ObservedReader.h"
#include "data/RecordReader.h"

#include <stdexcept>
#include <string>

namespace partsprite {

/// Loads `list` from `reader` (which the caller keeps, for an observer that looks at its text
/// while the load goes) as the program does, every read told to `observer` (a RecordSurvey, say,
/// which keeps nothing per read), which may end the load by throwing its `Stopped`: a count
/// that asks for more records than the file holds only repeats the values read last.
template <class List, class Observer> void loadBounded(List& list, RecordReader& reader, Observer& observer) {
    ObservedReader observedReader(reader, observer);
    try {
        list.load(observedReader);
    } catch (const typename Observer::Stopped&) {
        // The list holds every record of the file and those made from held values until then.
    }
}

/// As above, from the file at `path`. Returns the reader, for the text it read, its state and
/// where it stopped.
template <class List, class Observer>
RecordReader loadBounded(List& list, const std::string& path, Observer& observer) {
    RecordReader reader = RecordReader::fromFile(path.c_str());
    loadBounded(list, reader, observer);
    return reader;
}

/// The text of `path` for a check that found it readable. Throws std::runtime_error ("cannot read
/// PATH: cause") when it no longer is (memory ran out, or the file changed since), since findings
/// of a file that was never read would be false.
inline RecordReader readChecked(const std::string& path) {
    RecordReader reader = RecordReader::fromFile(path.c_str());
    if (!reader.fileError().empty()) {
        throw std::runtime_error("cannot read " + path + ": " + reader.fileError());
    }
    return reader;
}

} // namespace partsprite
