#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace partsprite {

/// A 24-bit colour as an author writes it by hand: the word `#rrggbb`, two hexadecimal digits per
/// channel. Pictures hold their pixels in the bitmap's own format; this is the same colour free of it.
struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    /// The library's transparent colour, magenta, which drawing leaves out and no recolour touches.
    static const RgbColour mask;

    /// The colour `word` names: `#` and exactly six hexadecimal digits, of either case; none for
    /// anything else.
    static std::optional<RgbColour> parse(std::string_view word);
    /// `#rrggbb` in lower case, which `parse` reads back.
    std::string word() const;
    /// 0xRRGGBB, as a key that orders colours.
    std::uint32_t packed() const {
        return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
    }
    static RgbColour ofPacked(std::uint32_t rgb);

    bool operator==(const RgbColour&) const = default;
};

inline constexpr RgbColour RgbColour::mask{255, 0, 255};

void PrintTo(const RgbColour& colour, std::ostream* os);

} // namespace partsprite
