#pragma once

#include "editor/ChangeMask.h"
#include "editor/ChoiceList.h"
#include "editor/EditorDocument.h"
#include "editor/WindowPanel.h"

#include <allegro.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The findings of the check, one row each; choosing a row goes to the sprite and slot, or the
/// part, that it is about.
class FindingsPanel : public WindowPanel {
public:
    /// `document` is not owned and must outlive the panel.
    explicit FindingsPanel(EditorDocument& document);
    FindingsPanel(const FindingsPanel&) = delete;
    FindingsPanel& operator=(const FindingsPanel&) = delete;

    /// Its title and list fill the area.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Makes the rows anew when `changed` names the findings.
    void refresh(ChangeMask changed) override;
    /// When the user chose another row since the last call: selects what it is about in the
    /// document and gives the row's text.
    std::optional<std::string> takeChoice();

private:
    EditorDocument& document;
    std::vector<std::string> rows;
    ChoiceList list{[this] { return rows.size(); }, [this](std::size_t index) { return rows[index]; }};
};

} // namespace partsprite
