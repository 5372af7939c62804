#pragma once

#include <cstdint>

namespace partsprite {

/// What a loader reads a token for: a label that an ObservedReader hands on to its observer.
/// The reads themselves never look at it, so a load reads the same with or without labels.
struct RecordField {
    /// How the record keeps the number read.
    enum class Storage : std::uint8_t {
        whole,         ///< all 32 bits
        low16Unsigned, ///< the low 16 bits, as unsigned
        low16Signed,   ///< the low 16 bits, as signed, once the sprite is assembled
    };

    /// For people, such as "sheet index"; null for reads that belong to no field (separators).
    const char* name = nullptr;
    Storage storage = Storage::whole;
    /// The first read of every record, and of no other read.
    bool startsRecord = false;
    /// The part of a sprite record (0 to n - 1) that the field belongs to; -1 for the others.
    std::int32_t part = -1;
    /// A read of the file's head before its count (a form's marker and version), which observers
    /// must not take for the count.
    bool beforeCount = false;
};

} // namespace partsprite
