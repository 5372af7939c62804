#pragma once

#include "editor/GridCell.h"

#include <allegro.h>

#include <vector>

namespace partsprite {

/// Which cells of a sheet draw nothing: a part made of one would be invisible.
struct MaskOnlyCells {
    /// Those of `cells` (`width` x `height` pixels each) that hold nothing but the mask colour in
    /// sheet `sheet` of `data`; none without a datafile, and none for a cell outside the sheet.
    static std::vector<GridCell> of(const DATAFILE* data, int sheet, const std::vector<GridCell>& cells,
                                    int width, int height);
};

} // namespace partsprite
