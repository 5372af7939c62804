#pragma once

#include "data/ObservedReader.h"
#include "data/ReadObserver.h"
#include "data/RecordReader.h"
#include "data/TokenRead.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace partsprite {

/// Ends a load (by throwing `Stopped`) at the first read made after a read failed: the list then
/// holds only the records that were read completely (one whose last separator is missing at the
/// end included). Keeps nothing.
class CompleteRecords : public ReadObserver {
public:
    /// Thrown from `tokenRead` to end the load.
    struct Stopped {};

    void tokenRead(const TokenRead& read) override {
        if (read.alreadyFailed) {
            throw Stopped{};
        }
    }

    /// Loads `text` as if it followed a count larger than any file holds (`largestCount`), to learn
    /// how many complete records it contains: the ids of those records, in file order. `idOf`
    /// gives the id of a node of the List.
    template <class List, class IdOf>
    static std::vector<std::int32_t> idsIn(const std::string& text, const char* largestCount, IdOf idOf) {
        RecordReader reader = RecordReader::fromText(std::string(largestCount) + "," + text);
        CompleteRecords stop;
        ObservedReader observedReader(reader, stop);
        List scratch;
        try {
            scratch.load(observedReader);
        } catch (const Stopped&) {
            // Ended at the first read after a failure.
        }
        std::vector<std::int32_t> ids;
        for (const auto* node = scratch.getNewest(); node != nullptr; node = node->older()) {
            ids.push_back(idOf(*node));
        }
        std::reverse(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace partsprite
