#pragma once

#include "editor/EditorDocument.h"

#include <allegro.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// One sheet of the datafile at a whole-number zoom, with a grid of a chosen cell size and every
/// cell that a part uses outlined and labelled with the part's id. Draws only what is in view:
/// the visible part of the sheet, the grid lines across it and the parts whose cells reach into
/// it, so a large sheet with many parts costs about what the view shows.
class SheetView {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;
    static constexpr int minZoom = 1;
    static constexpr int maxZoom = 8;

    /// The datafile entry shown (entry 0 is the background, so sheets start at 1); the first sheet
    /// until a chosen part names another.
    int sheet = 1;
    int zoom = 2;
    /// The sheet pixel at the view's top-left corner.
    EditorDocument::Point origin;
    /// The grid's cell size in sheet pixels, at least 1.
    int cellWidth = 32;
    int cellHeight = 32;

    /// A rectangle of cells, corners included, for the cells being dragged over.
    struct CellRange {
        EditorDocument::Cell first;
        EditorDocument::Cell last;
        /// Every cell of the range, row by row.
        std::vector<EditorDocument::Cell> cells() const;
    };

    /// Draws the view at (`x`, `y`) of `target`: the sheet over a checkerboard where it is masked,
    /// the grid, the parts of `parts` on this sheet (`selected` highlighted) and `range`.
    void draw(BITMAP* target, int x, int y, DATAFILE* data, const std::vector<SpritePart>& parts,
              std::optional<std::size_t> selected, const std::optional<CellRange>& range = std::nullopt);

    /// The sheet pixel under view pixel (`viewX`, `viewY`).
    EditorDocument::Point toSheet(int viewX, int viewY) const;
    /// Changes the zoom by `steps` (kept within its range), keeping view pixel (`viewX`, `viewY`)
    /// over the same sheet pixel, as the canvas does.
    void zoomBy(int steps, int viewX, int viewY);
    /// The grid cell under view pixel (`viewX`, `viewY`); cells left of or above the sheet have
    /// negative numbers.
    EditorDocument::Cell cellAt(int viewX, int viewY) const;
    /// The cell of `cellW` x `cellH` sheet pixels (each at least 1) under view pixel (`viewX`,
    /// `viewY`), whatever the grid: the cell a part of that size stands in there.
    EditorDocument::Cell cellAt(int viewX, int viewY, int cellW, int cellH) const;
    /// Why `cells` of `cellW` x `cellH` pixels cannot be edited on the sheet shown of `data`: the
    /// sheet is not a picture, or one of them does not lie wholly within it. Empty when all do.
    std::string outsidePicture(const std::vector<EditorDocument::Cell>& cells, int cellW, int cellH,
                               const DATAFILE* data) const;
};

} // namespace partsprite
