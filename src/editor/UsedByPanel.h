#pragma once

#include "editor/ChangeMask.h"
#include "editor/ChoiceList.h"
#include "editor/EditorDocument.h"
#include "editor/WindowPanel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// The slots that use the chosen part, sprite by sprite; choosing a row selects its sprite and
/// slot. A hidden part (a later one has its id) is used by none: lookups find the other.
class UsedByPanel : public WindowPanel {
public:
    /// `document` is not owned and must outlive the panel.
    explicit UsedByPanel(EditorDocument& document);
    UsedByPanel(const UsedByPanel&) = delete;
    UsedByPanel& operator=(const UsedByPanel&) = delete;

    /// Its title and list fill the area.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Follows the catalogue, the records and the chosen part.
    void refresh(ChangeMask changed) override;
    /// When the user chose another row since the last call: selects its sprite and slot and gives
    /// true.
    bool takeChoice();

private:
    EditorDocument& document;
    std::vector<std::string> rows;
    std::vector<EditorDocument::SlotPlace> places;
    ChoiceList list{[this] { return rows.size(); }, [this](std::size_t index) { return rows[index]; }};
};

} // namespace partsprite
