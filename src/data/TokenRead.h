#pragma once

#include "data/RecordField.h"

#include <cstddef>
#include <cstdint>

namespace partsprite {

/// What one read of an ObservedReader did, as its observer learns it. Offsets count bytes from the
/// start of the text.
struct TokenRead {
    enum class Kind : std::uint8_t { signedNumber, unsignedNumber, separator, word };

    Kind kind = Kind::separator;
    RecordField field;
    /// Where the token began, after the white space the read skipped; the end of the text when
    /// the read found none.
    std::size_t start = 0;
    /// Just past the last character the read consumed (equal to `start` when it consumed none
    /// but white space; a failed number read may have consumed a sign or digits).
    std::size_t end = 0;
    bool succeeded = false;
    /// The reader had failed before this read, so it did nothing at all.
    bool alreadyFailed = false;
    /// For number reads, the destination's value afterwards: the number read, or on failure the
    /// value it kept. 0 for the other reads.
    std::int64_t value = 0;
};

} // namespace partsprite
