#pragma once

#include "editor/ChangeMask.h"
#include "editor/ChangingLabel.h"
#include "editor/ChoiceList.h"
#include "editor/EditorDocument.h"
#include "editor/PanelEvents.h"
#include "editor/TypedField.h"

#include <allegro.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {

/// The chosen part's name, id and cell as typed fields that Enter (or leaving one) applies as one
/// step, the part to put in its place when it is deleted, and the list of the slots that use it;
/// choosing a row of that list selects its sprite and slot.
class PartFieldsPanel {
public:
    /// `document` is not owned and must outlive the panel.
    PartFieldsPanel(EditorDocument& document, PanelEvents events);
    PartFieldsPanel(const PartFieldsPanel&) = delete;
    PartFieldsPanel& operator=(const PartFieldsPanel&) = delete;

    /// Adds the title, labels and fields to `dialog` (kept, not owned), the title at (`x`, `y`).
    void buildFields(std::vector<DIALOG>& dialog, int x, int y);
    /// Adds the field of the part to put in the deleted one's place, `w` wide at (`x`, `y`).
    void buildReplacement(std::vector<DIALOG>& dialog, int x, int y, int w);
    /// Adds the used-by list's title and list, the list `w` x `h` at (`x`, `y`).
    void buildUsedBy(std::vector<DIALOG>& dialog, int x, int y, int w, int h);
    /// Follows the catalogue, the records and the chosen part.
    void refresh(ChangeMask changed);
    /// When the user chose another row of the used-by list since the last call: selects its sprite
    /// and slot and gives true.
    bool takeChoice();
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
    std::vector<std::string> usedByRows;
    std::vector<EditorDocument::SlotPlace> usedByPlaces;
    ChoiceList usedBy{[this] { return usedByRows.size(); },
                      [this](std::size_t index) { return usedByRows[index]; }};
};

} // namespace partsprite
