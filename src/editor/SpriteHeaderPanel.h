#pragma once

#include "editor/ChangeMask.h"
#include "editor/EditorDocument.h"
#include "editor/PanelEvents.h"
#include "editor/TypedField.h"
#include "editor/WindowPanel.h"

#include <array>
#include <memory>

namespace partsprite {

/// The selected sprite's three header values, each a typed field that Enter (or leaving it)
/// applies, with the Apply button and a reminder of the main keys under them.
class SpriteHeaderPanel : public WindowPanel {
public:
    /// `document` is not owned and must outlive the panel.
    SpriteHeaderPanel(EditorDocument& document, PanelEvents events);

    /// The title, the labelled fields, the button and the reminder, from the area's corner.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Follows the records and the selection; tells when that replaced a typed value that was
    /// never applied.
    void refresh(ChangeMask changed) override;
    /// Gives the selected sprite the fields' values, as one step.
    void applyHeader();

private:
    EditorDocument& document;
    PanelEvents events;
    std::array<std::unique_ptr<TypedField>, 3> header;
};

} // namespace partsprite
