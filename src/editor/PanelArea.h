#pragma once

#include <ostream>

namespace partsprite {

/// A rectangle of the editor's window, in its pixels: the corner (`x`, `y`) and the size.
struct PanelArea {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    /// Whether the two share a pixel; touching edges share none.
    bool overlaps(const PanelArea& other) const {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
    /// Whether every pixel of `other` is one of this area's.
    bool holds(const PanelArea& other) const {
        return other.x >= x && other.y >= y && other.x + other.w <= x + w && other.y + other.h <= y + h;
    }
    bool operator==(const PanelArea&) const = default;

    friend void PrintTo(const PanelArea& area, std::ostream* out) {
        *out << area.w << "x" << area.h << " at (" << area.x << ", " << area.y << ")";
    }
};

} // namespace partsprite
