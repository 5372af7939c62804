#pragma once

#include "data/RecordReader.h"
#include "platform/ScopedSleepHandler.h"

#include <cstdint>

namespace partsprite {

/// The program's plain load of a list, for a check that needs of a file only what the list holds
/// when every read succeeds: without a report of every read, which is most of an observed load's
/// time. The load ends as soon as a record begins after a read has failed, at the pause that the
/// loaders make once per record before its reads (which the check turns off anyway), so that a
/// damaged count costs one record made from held values, not billions of them; the check then
/// loads the file again observed, to learn what the failure cost. Main thread only, as the pause is.
class WholeLoad {
public:
    /// Loads `list` (empty) from `reader` (from its next token on). True when every record was
    /// read whole: no read failed, and the list holds every record the load began (memory held
    /// them all). False leaves `list` holding part of the file and `reader` anywhere in it.
    template <class List> static bool load(List& list, RecordReader& reader) {
        const WholeLoad watch(reader);
        try {
            list.load(reader);
        } catch (const Stopped&) {
            return false;
        }
        return !reader.failed() && static_cast<std::int64_t>(list.count()) == watch.recordsBegun();
    }

    /// What the pause throws to end the load.
    struct Stopped {};

private:
    explicit WholeLoad(const RecordReader& reader);
    ~WholeLoad();
    WholeLoad(const WholeLoad&) = delete;
    WholeLoad& operator=(const WholeLoad&) = delete;

    std::int64_t recordsBegun() const;

    const RecordReader* outerReader = nullptr;
    std::int64_t outerBegun = 0;
    ScopedSleepHandler pause;
};

} // namespace partsprite
