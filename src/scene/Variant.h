#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace partsprite {

/// One variant of variants.txt: a figure drawn with other parts (a skin), other colours (a
/// recolour) or flipped left to right (a mirror), any of the three. Kept as the file spells it, so
/// that what drawing cannot use (a colour word that is not `#rrggbb`, an unknown part) is written
/// back as it was read and the check can name it.
struct Variant {
    /// A slot naming part `from` draws part `to` instead.
    struct Substitution {
        std::int32_t from = 0;
        std::int32_t to = 0;
        bool operator==(const Substitution&) const = default;
    };
    /// Pixels of colour `from` are drawn in colour `to`, both `#rrggbb` words as written.
    struct ColourPair {
        std::string from;
        std::string to;
        bool operator==(const ColourPair&) const = default;
    };

    std::string name;
    /// As read: 0 draws the figure as it is, any other value mirrors it.
    std::int32_t mirror = 0;
    /// In file order; of two for one part the later is used. All apply at once, so two parts can
    /// trade places.
    std::vector<Substitution> substitutions;
    /// In file order; of two for one colour the later is used. All apply at once, so a ramp of
    /// several shades is several pairs.
    std::vector<ColourPair> colours;
    /// The parts (by id, as drawn after the skin) whose pixels the colours apply to; none: all.
    std::vector<std::int32_t> parts;

    bool mirrors() const { return mirror != 0; }

    bool operator==(const Variant&) const = default;
};

void PrintTo(const Variant& variant, std::ostream* os);

} // namespace partsprite
