#pragma once

#include "editor/ChangeMask.h"
#include "editor/EditorDocument.h"
#include "editor/PanelEvents.h"
#include "editor/PlacedObject.h"
#include "editor/SheetView.h"
#include "editor/TypedField.h"

#include <allegro.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The sheet view that the canvas shows in place of the sprite: one sheet of the datafile with
/// its grid, where a click re-points the chosen part and a drag over cells makes parts of them,
/// named from the base-name field; the grid's size is typed into two fields and follows the
/// chosen part, whose cell is brought into view.
class SheetPanel {
public:
    /// Neither `document` nor `data` (the sheets, at the screen's depth) is owned, nor `shownIn`,
    /// the object that shows the view; all must outlive the panel.
    SheetPanel(EditorDocument& document, DATAFILE* data, PanelEvents events, const PlacedObject& shownIn);

    /// Adds the base name of new parts and the grid's cell size, labelled, from (`x`, `y`).
    void buildFields(std::vector<DIALOG>& dialog, int x, int y);
    /// Follows the chosen part and the sheets.
    void refresh(ChangeMask changed);
    /// Draws from `sheets` from now on (not owned), showing sheet `sheet` where it has one.
    void setData(DATAFILE* sheets, int sheet);

    /// Draws the view at (`x`, `y`) of `target`.
    void draw(BITMAP* target, int x, int y);
    /// The button went down over `d`, which shows the view: follows the pointer until it goes up.
    void drag(DIALOG* d);
    /// Scrolls by (`columns`, `rows`) cells.
    void scroll(int columns, int rows);
    /// Changes the zoom by `steps`, keeping view pixel (`viewX`, `viewY`) where it is.
    void zoomAt(int steps, int viewX, int viewY);
    /// Changes the zoom by `steps` over the middle of the view, and says so.
    void zoom(int steps);
    /// The sheet from its corner at 2x.
    void resetView();
    /// Shows sheet `sheet` from its corner and gives true, or says which sheets there are.
    bool select(int sheet);
    /// What the status line says of `sheet` once it is shown.
    std::string describe(int sheet) const;
    int shown() const { return view.sheet; }

private:
    void applyGrid();
    /// The chosen part re-pointed at its own cell under view pixel `pressed`, refused outside the
    /// picture.
    void repointAt(EditorDocument::Point pressed);
    /// The grid and the sheet follow a newly chosen part, its cell brought into view.
    void followChosenPart();

    EditorDocument& document;
    DATAFILE* data;
    PanelEvents events;
    const PlacedObject& shownIn;
    SheetView view;
    std::optional<SheetView::CellRange> range;
    std::optional<std::size_t> seenPart;
    // An input of an action rather than a value shown: leaving it does nothing.
    TypedField baseName{[] {}, false};
    std::array<std::unique_ptr<TypedField>, 2> grid;
};

} // namespace partsprite
