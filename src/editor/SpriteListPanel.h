#pragma once

#include "editor/ChangeMask.h"
#include "editor/ChoiceList.h"
#include "editor/EditorDocument.h"

#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// The list of sprites in file order, each with its id and part count ("hidden" when a later
/// record repeats its id); choosing a row selects that sprite.
class SpriteListPanel {
public:
    /// `document` is not owned and must outlive the panel.
    explicit SpriteListPanel(EditorDocument& document);
    SpriteListPanel(const SpriteListPanel&) = delete;
    SpriteListPanel& operator=(const SpriteListPanel&) = delete;

    /// Adds its title and list to `dialog` (kept, not owned), the list `w` x `h` at (`x`, `y`).
    void build(std::vector<DIALOG>& dialog, int x, int y, int w, int h);
    /// Selects the sprite the user chose in the list, unless the document changed meanwhile: then
    /// the document wins.
    void takeChoice();
    /// Follows the records and the selection, the selected row kept in view.
    void refresh(ChangeMask changed);

private:
    std::string row(std::size_t index) const;

    EditorDocument& document;
    ChoiceList list;
};

} // namespace partsprite
