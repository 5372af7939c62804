/*
 * Converts a colour between the `#rrggbb` word and a packed 0xRRGGBB number. `parse` and `word`
 * round-trip, with `word` always writing lower case.
 */
#include "scene/RgbColour.h"

#include <charconv>
#include <ostream>

namespace partsprite {

std::optional<RgbColour> RgbColour::parse(std::string_view word) {
    if (word.size() != 7 || word[0] != '#') {
        return std::nullopt;
    }
    std::uint8_t channels[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const char* first = word.data() + 1 + 2 * i;
        // from_chars would take a sign; the word has digits only.
        if (*first == '-' || *first == '+') {
            return std::nullopt;
        }
        // In base 16, from_chars takes either case. Two digits at most make 255, which fits the
        // byte.
        const auto [stop, error] = std::from_chars(first, first + 2, channels[i], 16);
        if (error != std::errc() || stop != first + 2) {
            return std::nullopt;
        }
    }
    return RgbColour{channels[0], channels[1], channels[2]};
}

std::string RgbColour::word() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t channel : {red, green, blue}) {
        // High nibble first, then low: 0xa5 gives "a5".
        text += digits[channel >> 4];
        text += digits[channel & 15];
    }
    return text;
}

RgbColour RgbColour::ofPacked(std::uint32_t rgb) {
    // Each shift keeps only its low byte, so bits above 23 are dropped: 0x12345678 gives 0x34,
    // 0x56, 0x78.
    return RgbColour{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb)};
}

void PrintTo(const RgbColour& colour, std::ostream* os) {
    *os << colour.word();
}

} // namespace partsprite
