#pragma once

#include "editor/CanvasPanel.h"
#include "editor/WindowPanel.h"

namespace partsprite {

/// The sheet view's fields under the chosen part: the base name of new parts and the grid's cell
/// size, with the button that turns the canvas to the sheets and back. The fields are the canvas's
/// own, which its gestures read; this panel only gives them their place.
class SheetFieldsPanel : public WindowPanel {
public:
    /// `canvas` is not owned and must outlive the panel.
    explicit SheetFieldsPanel(CanvasPanel& sheetsOf) : canvas(sheetsOf) {}

    /// The fields from the area's corner, the button at its right end.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// The canvas follows the document for them.
    void refresh(ChangeMask) override {}

private:
    CanvasPanel& canvas;
};

} // namespace partsprite
