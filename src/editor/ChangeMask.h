#pragma once

#include "folder/FolderFiles.h"

#include <iterator>
#include <ostream>

namespace partsprite {

/// What changed in the document since a view last looked, so that each view refreshes only what
/// it shows.
struct ChangeMask {
    /// The sprite records.
    static constexpr unsigned records = FolderFiles::spritesChanged;
    /// The catalogue's parts.
    static constexpr unsigned catalogue = FolderFiles::partsChanged;
    static constexpr unsigned selection = 1u << 2;
    /// The findings of the check were made anew.
    static constexpr unsigned findings = 1u << 3;
    /// Whether the files hold the edits, or what the files on disk hold.
    static constexpr unsigned saved = 1u << 4;
    /// The animations.
    static constexpr unsigned animations = FolderFiles::animationsChanged;
    /// The datafile's pictures: the background or a sheet added, replaced or removed.
    static constexpr unsigned sheets = FolderFiles::dataChanged;
    /// The pivots of pivots.txt.
    static constexpr unsigned pivots = FolderFiles::pivotsChanged;
    /// The variants of variants.txt, or which of them is chosen and shown.
    static constexpr unsigned variants = FolderFiles::variantsChanged;
    static constexpr unsigned everything =
        records | catalogue | selection | findings | saved | animations | sheets | pivots | variants;

    unsigned bits = 0;

    bool has(unsigned which) const { return (bits & which) != 0; }
    bool operator==(const ChangeMask&) const = default;

    friend void PrintTo(const ChangeMask& mask, std::ostream* out) {
        const char* const names[] = {"records",    "catalogue", "selection", "findings", "saved",
                                     "animations", "sheets",    "pivots",    "variants"};
        *out << "{";
        const char* separator = "";
        for (unsigned i = 0; i < std::size(names); ++i) {
            if ((mask.bits & (1u << i)) != 0) {
                *out << separator << names[i];
                separator = " ";
            }
        }
        *out << "}";
    }
};

} // namespace partsprite
