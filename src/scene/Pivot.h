#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace partsprite {

/// The point of a figure that an engine places it by: its root part's top-left corner, the middle
/// of the bottom of its bounds (where it stands), the middle of its bounds, or a point the author
/// gives, in the program's pixels (parts at twice their cell size) from the root part's top-left
/// corner, which is (0, 0) of the figure.
struct Pivot {
    enum class Mode { root, feet, center, point };

    Mode mode = Mode::feet;
    /// The point's place for `Mode::point`; 0 otherwise.
    int x = 0;
    int y = 0;

    /// Where the pivot stands for a figure whose bounds are `width` x `height` from (`left`,
    /// `top`), all in the figure's coordinates. Halves stay: the middle of 5 pixels is 2.5.
    double pointX(int left, int width) const;
    double pointY(int top, int height) const;

    /// The pivot of the figure flipped left to right about the line x = 0 of figure space (the root
    /// part's left edge, as Figure::Box::mirrored flips): a point's x changes sign, and the other
    /// modes, found from the flipped bounds or at (0, 0), stay as they are. A point's x of -32768
    /// becomes 32768, outside what --pivot takes but still the point.
    Pivot mirrored() const { return mode == Mode::point ? Pivot{mode, -x, y} : *this; }

    /// "root", "feet", "center" or "X,Y", as --pivot takes it and the help names it.
    std::string text() const;
    /// The pivot that `text` names; none for anything else (X and Y whole numbers of -32768 to
    /// 32767, a sign allowed, nothing around them).
    static std::optional<Pivot> parse(const std::string& text);

    bool operator==(const Pivot&) const = default;
};

void PrintTo(const Pivot& pivot, std::ostream* os);

} // namespace partsprite
