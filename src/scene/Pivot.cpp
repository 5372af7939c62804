/*
 * Turns pivots to and from their --pivot text and places them against a figure's bounds. `parse`
 * matches the three named modes against `text`'s own output, so the spellings live in one place.
 * Failing that, it splits at the first comma and reads each side with `coordinate`.
 */
#include "scene/Pivot.h"

#include <charconv>
#include <ostream>
#include <string_view>

namespace partsprite {

namespace {

// A whole number of the pivot's range that is all of `text`.
std::optional<int> coordinate(std::string_view text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus but not a plus.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return std::nullopt;
        }
    }
    const auto [stop, error] = std::from_chars(first, last, value);
    // An empty side or a bare "+" fails here. So do trailing characters and anything outside
    // -32768 to 32767, such as "40000".
    if (first == last || error != std::errc() || stop != last || value < -32768 || value > 32767) {
        return std::nullopt;
    }
    return value;
}

} // namespace

double Pivot::pointX(int left, int width) const {
    switch (mode) {
    case Mode::root:
        return 0.0;
    case Mode::feet:
    case Mode::center:
        // Feet and center share the horizontal middle: left -3 with width 5 gives -0.5.
        return left + width / 2.0;
    case Mode::point:
        break;
    }
    return x;
}

double Pivot::pointY(int top, int height) const {
    switch (mode) {
    case Mode::root:
        return 0.0;
    case Mode::feet:
        // Feet is the bottom edge: top 2 with height 10 gives 12.
        return top + height;
    case Mode::center:
        return top + height / 2.0;
    case Mode::point:
        break;
    }
    return y;
}

std::string Pivot::text() const {
    switch (mode) {
    case Mode::root:
        return "root";
    case Mode::feet:
        return "feet";
    case Mode::center:
        return "center";
    case Mode::point:
        break;
    }
    return std::to_string(x) + "," + std::to_string(y);
}

std::optional<Pivot> Pivot::parse(const std::string& text) {
    for (const Mode mode : {Mode::root, Mode::feet, Mode::center}) {
        if (text == Pivot{mode}.text()) {
            return Pivot{mode};
        }
    }
    // Only the first comma splits, so for "1,2,3" the y side is "2,3", which `coordinate` refuses.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> px = coordinate(std::string_view(text).substr(0, comma));
    const std::optional<int> py = coordinate(std::string_view(text).substr(comma + 1));
    if (!px || !py) {
        return std::nullopt;
    }
    return Pivot{Mode::point, *px, *py};
}

void PrintTo(const Pivot& pivot, std::ostream* os) {
    *os << pivot.text();
}

} // namespace partsprite
