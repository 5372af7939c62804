#pragma once

#include "editor/ChangeMask.h"
#include "editor/ChangingLabel.h"
#include "editor/EditorDocument.h"
#include "editor/PanelEvents.h"
#include "editor/TypedField.h"

#include <allegro.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {

/// The selected sprite's three header values and its selected slot's part id and offsets, each a
/// typed field that Enter (or leaving it) applies, with a title naming the sprite and the slot.
class SlotFieldsPanel {
public:
    /// `document` is not owned and must outlive the panel.
    SlotFieldsPanel(EditorDocument& document, PanelEvents events);

    /// Adds the header values' title, labels and fields to `dialog` (kept, not owned), from (`x`, `y`).
    void buildHeader(std::vector<DIALOG>& dialog, int x, int y);
    /// Adds the slot's title, labels and fields to `dialog` (kept, not owned), from (`x`, `y`).
    void buildSlot(std::vector<DIALOG>& dialog, int x, int y);
    /// Follows the records and the selection. False when that replaced a typed value that was
    /// never applied.
    bool refresh(ChangeMask changed);
    /// Gives the selected sprite the header fields' values.
    void applyHeader();
    /// Gives the selected slot the slot fields' part id and offsets, as one step.
    void applySlot();

private:
    /// Shows what the document holds; false when a typed value was replaced.
    bool fill();

    EditorDocument& document;
    PanelEvents events;
    std::array<std::unique_ptr<TypedField>, 3> header;
    std::array<std::unique_ptr<TypedField>, 3> slot;
    ChangingLabel title;
};

} // namespace partsprite
