/*
 * Follows each read of a load to learn which record it belongs to, the count at the head of the
 * file and the first read that failed, and answers from these which records were read whole.
 * tokenRead works in a fixed order: it checks whether to stop, advances the record, takes the
 * count, then takes the failure. The other methods only read that state, so their answers settle
 * once the load ends.
 */
#include "folder/RecordSurvey.h"

#include <algorithm>
#include <limits>

namespace partsprite {

void RecordSurvey::tokenRead(const TokenRead& read) {
    // Only record starts that fail are counted. For example, if the starts of records 4 and 5 both
    // fail, the second throw comes before record can reach 5, so the list keeps one record made
    // from held values alone.
    if (read.field.startsRecord && !read.succeeded && ++recordsStartedAfterFailure == 2) {
        throw Stopped{};
    }
    if (read.field.startsRecord) {
        ++record;
    }
    // The first read not marked beforeCount is taken as the count, whether or not it succeeded.
    if (!headRead && !read.field.beforeCount) {
        headRead = true;
        countSucceeded = read.succeeded;
        count = read.value;
        countStart = read.start;
    }
    if (failure) {
        if (!afterFailure) {
            afterFailure = read;
        }
        if (record == failedRecord) {
            readsAfterFailureInRecord = true;
        }
    } else if (!read.succeeded && !read.alreadyFailed) {
        failure = read;
        failedRecord = record;
        failedAtRecordStart = read.field.startsRecord;
    }
}

bool RecordSurvey::failureHarmless() const {
    return failure && !failedAtRecordStart && !readsAfterFailureInRecord &&
           failure->kind == TokenRead::Kind::separator;
}

bool RecordSurvey::failureCutsRecord() const {
    return failure && failedRecord >= 0 && !failedAtRecordStart && !failureHarmless();
}

bool RecordSurvey::sound(std::size_t index) const {
    const auto asked = static_cast<std::int64_t>(index);
    if (asked > record) {
        return false;
    }
    // Every record before the first failure was read whole, and every record after it is made
    // from held values alone.
    return !failure || asked < failedRecord || (asked == failedRecord && failureHarmless());
}

std::size_t RecordSurvey::realRecords() const {
    if (!failure) {
        return records();
    }
    if (failedRecord < 0) {
        return 0;
    }
    // A failure at the first read of record 3 leaves records 0 to 2 (three records). A failure
    // later in record 3 also keeps record 3 (four records).
    return static_cast<std::size_t>(failedAtRecordStart ? failedRecord : failedRecord + 1);
}

std::int64_t RecordSurvey::programCount() const {
    if (!countSucceeded) {
        return 0;
    }
    // A count of -7 gives 0, and one past the int32 maximum gives that maximum.
    return std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int32_t>::max());
}

} // namespace partsprite
