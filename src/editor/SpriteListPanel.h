#pragma once

#include "editor/ChangeMask.h"
#include "editor/ChoiceList.h"
#include "editor/EditorDocument.h"
#include "editor/WindowPanel.h"

#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// The list of sprites in file order, each with its id and part count ("hidden" when a later
/// record repeats its id), and the buttons that add, copy and delete one; choosing a row selects
/// that sprite.
class SpriteListPanel : public WindowPanel {
public:
    /// `document` is not owned and must outlive the panel.
    explicit SpriteListPanel(EditorDocument& document);
    SpriteListPanel(const SpriteListPanel&) = delete;
    SpriteListPanel& operator=(const SpriteListPanel&) = delete;

    /// Its title and list fill the area but for a row of buttons at the bottom.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Selects the sprite the user chose in the list, unless the document changed meanwhile: then
    /// the document wins.
    void takeChoice();
    /// Follows the records and the selection, the selected row kept in view.
    void refresh(ChangeMask changed) override;

private:
    std::string row(std::size_t index) const;

    EditorDocument& document;
    ChoiceList list;
};

} // namespace partsprite
