#pragma once

#include "editor/ChangeMask.h"
#include "editor/EditorDocument.h"

#include <allegro.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The findings of the check, one row each; choosing a row goes to the sprite and slot, or the
/// part, that it is about. One per window: the library's list asks its rows of a function.
class FindingsPanel {
public:
    /// `document` is not owned and must outlive the panel.
    explicit FindingsPanel(EditorDocument& document);
    ~FindingsPanel();
    FindingsPanel(const FindingsPanel&) = delete;
    FindingsPanel& operator=(const FindingsPanel&) = delete;

    /// Adds its title and list to `dialog` (kept, not owned), the list `w` x `h` at (`x`, `y`).
    void build(std::vector<DIALOG>& dialog, int x, int y, int w, int h);
    /// Makes the rows anew when `changed` names the findings.
    void refresh(ChangeMask changed);
    /// When the user chose another row since the last call: selects what it is about in the
    /// document and gives the row's text.
    std::optional<std::string> takeChoice();

private:
    static char* row(int index, int* listSize);

    EditorDocument& document;
    std::vector<DIALOG>* dialog = nullptr;
    std::size_t list = 0;
    std::vector<std::string> rows;
    int seen = -1;
};

} // namespace partsprite
