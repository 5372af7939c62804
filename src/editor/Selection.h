#pragma once

#include <cstddef>
#include <optional>
#include <ostream>

namespace partsprite {

/// What the editor works on: a sprite of the list (by its position in file order) and one of its
/// slots, and a part of the catalogue (by its position in file order); each may be none.
struct Selection {
    std::optional<std::size_t> sprite;
    /// -1 for no slot.
    int slot = -1;
    std::optional<std::size_t> part;

    bool operator==(const Selection&) const = default;

    friend void PrintTo(const Selection& selection, std::ostream* out) {
        *out << "{sprite ";
        if (selection.sprite) {
            *out << *selection.sprite;
        } else {
            *out << "none";
        }
        *out << ", slot " << selection.slot << ", part ";
        if (selection.part) {
            *out << *selection.part;
        } else {
            *out << "none";
        }
        *out << "}";
    }
};

} // namespace partsprite
