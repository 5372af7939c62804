#pragma once

#include "editor/ChangeMask.h"
#include "editor/ChangingLabel.h"
#include "editor/EditorDocument.h"
#include "editor/PanelEvents.h"
#include "editor/TypedField.h"
#include "editor/WindowPanel.h"

#include <allegro.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {

/// The selected slot's part id and offsets, each a typed field that Enter (or leaving it) applies,
/// with a title naming the sprite and the slot and the buttons that apply, move and remove it.
class SlotFieldsPanel : public WindowPanel {
public:
    /// `document` is not owned and must outlive the panel.
    SlotFieldsPanel(EditorDocument& document, PanelEvents events);

    /// The title, the labelled fields and the buttons, from the area's corner.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Follows the records and the selection; tells when that replaced a typed value that was
    /// never applied.
    void refresh(ChangeMask changed) override;
    /// Gives the selected slot the slot fields' part id and offsets, as one step.
    void applySlot();

private:
    EditorDocument& document;
    PanelEvents events;
    std::array<std::unique_ptr<TypedField>, 3> slot;
    ChangingLabel title;
};

} // namespace partsprite
