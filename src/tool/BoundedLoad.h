#pragma once

#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "tool/ReadLog.h"

#include <string>

namespace partsprite {

/// Loads `list` from `path` as the program does, every read recorded in `log` (which should be
/// made with the one-padding-record limit), but ends a load whose count asks for more records than
/// the file holds after the first record made from held values: the rest would all be the same.
/// Returns the reader, for the text it read, its state and where it stopped.
template <class List> RecordReader loadBounded(List& list, const std::string& path, ReadLog& log) {
    RecordReader reader = RecordReader::fromFile(path.c_str());
    ObservedReader observedReader(reader, log);
    try {
        list.load(observedReader);
    } catch (const ReadLog::Stopped&) {
        // The list holds every record of the file and one made from held values.
    }
    return reader;
}

} // namespace partsprite
