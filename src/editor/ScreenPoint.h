#pragma once

namespace partsprite {

/// A point in pixels of the program's screen.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

} // namespace partsprite
