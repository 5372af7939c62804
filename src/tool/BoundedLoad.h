#pragma once

#include "data/ObservedReader.h"
#include "data/RecordReader.h"

#include <string>

namespace partsprite {

/// Loads `list` from `path` as the program does, every read told to `observer` (a ReadLog made
/// with the one-padding-record limit, say), which may end the load by throwing its `Stopped`: a
/// count that asks for more records than the file holds only repeats the values read last.
/// Returns the reader, for the text it read, its state and where it stopped.
template <class List, class Observer>
RecordReader loadBounded(List& list, const std::string& path, Observer& observer) {
    RecordReader reader = RecordReader::fromFile(path.c_str());
    ObservedReader observedReader(reader, observer);
    try {
        list.load(observedReader);
    } catch (const typename Observer::Stopped&) {
        // The list holds every record of the file and those made from held values until then.
    }
    return reader;
}

} // namespace partsprite
