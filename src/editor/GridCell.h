#pragma once

namespace partsprite {

/// A cell of a sheet: its column and row in cells of a given size.
struct GridCell {
    int column = 0;
    int row = 0;
    bool operator==(const GridCell&) const = default;
};

} // namespace partsprite
