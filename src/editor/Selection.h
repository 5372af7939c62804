#pragma once

#include <cstddef>
#include <optional>
#include <ostream>

namespace partsprite {

/// What the editor works on: a sprite of the list (by its position in file order) and one of its
/// slots, or none.
struct Selection {
    std::optional<std::size_t> sprite;
    /// -1 for no slot.
    int slot = -1;

    bool operator==(const Selection&) const = default;

    friend void PrintTo(const Selection& selection, std::ostream* out) {
        *out << "{sprite ";
        if (selection.sprite) {
            *out << *selection.sprite;
        } else {
            *out << "none";
        }
        *out << ", slot " << selection.slot << "}";
    }
};

} // namespace partsprite
