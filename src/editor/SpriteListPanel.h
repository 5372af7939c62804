#pragma once

#include "editor/ChangeMask.h"
#include "editor/EditorDocument.h"

#include <allegro.h>

#include <cstddef>
#include <vector>

namespace partsprite {

/// The list of sprites in file order, each with its id and part count ("hidden" when a later
/// record repeats its id); choosing a row selects that sprite. One per window: the library's list
/// asks its rows of a function.
class SpriteListPanel {
public:
    /// `document` is not owned and must outlive the panel.
    explicit SpriteListPanel(EditorDocument& document);
    ~SpriteListPanel();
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
    static char* row(int index, int* listSize);

    EditorDocument& document;
    std::vector<DIALOG>* dialog = nullptr;
    std::size_t list = 0;
};

} // namespace partsprite
