#pragma once

#include <cstddef>
#include <optional>
#include <ostream>

namespace partsprite {

/// The chosen animation and frame of the Animations panel. Kept apart from the canvas's selection,
/// which choosing a frame moves to the frame's sprite, and out of the history: undo keeps it within
/// the animations but does not bring an older choice back.
struct AnimationChoice {
    /// A position in the animations' file order, or none.
    std::optional<std::size_t> animation;
    /// -1 for no frame.
    int frame = -1;

    bool operator==(const AnimationChoice&) const = default;

    friend void PrintTo(const AnimationChoice& choice, std::ostream* out) {
        *out << "{animation ";
        if (choice.animation) {
            *out << *choice.animation;
        } else {
            *out << "none";
        }
        *out << ", frame " << choice.frame << "}";
    }
};

} // namespace partsprite
