#pragma once

#include "data/ReadObserver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace partsprite {

/// Watches a load for where each record and each part of a sprite record begins, and ends the load
/// (by throwing `Stopped` from the read) when the record after `paddingKept` records made from held
/// values begins: a damaged count can ask for billions of them, all alike. Keeps a few numbers per
/// record, so that watching costs little next to the load itself.
class RecordStarts : public ReadObserver {
public:
    struct Start {
        /// Bytes from the start of the text.
        std::size_t offset = 0;
        std::int32_t record = 0;
        /// -1 for the start of the record itself.
        std::int32_t part = -1;
    };

    /// Thrown from `tokenRead` to end the load.
    struct Stopped : ReadObserver::Stopped {};

    explicit RecordStarts(std::int32_t paddingRecordsKept) : paddingKept(paddingRecordsKept) {}

    void tokenRead(const TokenRead& read) override;

    /// In read order, so by offset.
    const std::vector<Start>& starts() const { return found; }

private:
    std::int32_t paddingKept;
    std::int32_t record = -1;
    std::int32_t padding = 0;
    std::vector<Start> found;
};

} // namespace partsprite
