#pragma once

#include <cstddef>
#include <optional>
#include <ostream>

namespace partsprite {

/// The chosen variant of the Variants box and whether the views draw the figure under it. Kept
/// apart from the canvas's selection and out of the history, as the chosen animation is: undo keeps
/// it within the variants but does not bring an older choice back.
struct VariantChoice {
    /// A position in the variants' file order, or none.
    std::optional<std::size_t> variant;
    /// Whether the canvas, the palette and the timeline draw the chosen variant rather than the
    /// plain figure; with no variant chosen they draw the plain figure either way.
    bool shown = true;

    bool operator==(const VariantChoice&) const = default;

    friend void PrintTo(const VariantChoice& choice, std::ostream* out) {
        *out << "{variant ";
        if (choice.variant) {
            *out << *choice.variant;
        } else {
            *out << "none";
        }
        *out << (choice.shown ? ", shown}" : ", hidden}");
    }
};

} // namespace partsprite
