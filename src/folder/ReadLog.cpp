/*
 * Numbers records as their first reads arrive and logs each read under that number, ending the
 * load by throwing Stopped as the chosen limit demands.
 */
#include "folder/ReadLog.h"

namespace partsprite {

void ReadLog::tokenRead(const TokenRead& read) {
    if (read.field.startsRecord) {
        ++record;
        // The first failed record start only counts; the second throws before it is logged,
        // leaving one padding record.
        if (!read.succeeded && limit == Limit::onePaddingRecord && ++recordsStartedAfterFailure == 2) {
            stoppedLoad = true;
            throw Stopped{};
        }
    }
    if (read.alreadyFailed && limit == Limit::completeRecords) {
        stoppedLoad = true;
        throw Stopped{};
    }
    log.push_back(Entry{read, record});
}

} // namespace partsprite
