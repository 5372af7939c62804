#pragma once

#include "editor/ChangeMask.h"
#include "editor/ChangingLabel.h"
#include "editor/EditorDocument.h"
#include "editor/PanelEvents.h"
#include "editor/TypedField.h"
#include "editor/WindowPanel.h"

#include <allegro.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {

/// The chosen part's name, id and cell as typed fields that Enter (or leaving one) applies as one
/// step, and the part to put in its place when it is deleted, with the Apply and Delete buttons.
class PartFieldsPanel : public WindowPanel {
public:
    /// `document` is not owned and must outlive the panel.
    PartFieldsPanel(EditorDocument& document, PanelEvents events);
    PartFieldsPanel(const PartFieldsPanel&) = delete;
    PartFieldsPanel& operator=(const PartFieldsPanel&) = delete;

    /// The title, the labelled fields in three rows, the buttons and under them the field of the
    /// part to put in the deleted one's place, from the area's corner.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Follows the catalogue, the records and the chosen part.
    void refresh(ChangeMask changed) override;
    /// Gives the chosen part the fields' name, id and cell; asks whether the slots that use the old
    /// id follow a new one.
    void applyPart();
    /// Deletes the chosen part, its slots given the replacement field's part when it names one.
    void deleteChosen();

private:
    void fill();

    EditorDocument& document;
    PanelEvents events;
    std::array<std::unique_ptr<TypedField>, 7> fields;
    ChangingLabel title;
    // An input of Delete part rather than a value shown: leaving it does nothing.
    TypedField replacement;
};

} // namespace partsprite
