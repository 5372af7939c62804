/*
 * Collects record and part starts from the load's token reads, in read order, and stops the load
 * once there are more padding records than it keeps.
 */
#include "editor/RecordStarts.h"

#include <cstring>

namespace partsprite {

void RecordStarts::tokenRead(const TokenRead& read) {
    if (read.field.startsRecord) {
        ++record;
        // With paddingKept 2, the third record whose first read failed throws before its start is
        // kept.
        if (!read.succeeded && ++padding > paddingKept) {
            throw Stopped{};
        }
        found.push_back(Start{read.start, record, -1});
        return;
    }
    // A part begins with its part id.
    if (read.field.part >= 0 && read.field.name != nullptr && std::strcmp(read.field.name, "part id") == 0) {
        found.push_back(Start{read.start, record, read.field.part});
    }
}

} // namespace partsprite
