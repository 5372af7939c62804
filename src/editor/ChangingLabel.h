#pragma once

#include "editor/PlacedObject.h"

#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// A line of text of the editor's window that changes as the document does.
class ChangingLabel {
public:
    /// Adds its object to `dialog` (kept, not owned), `w` x `h` at (`x`, `y`), showing nothing.
    void build(std::vector<DIALOG>& dialog, int x, int y, int w, int h);
    /// Shows `text`, drawn with the dialog's next redraw.
    void set(std::string text);

private:
    static int proc(int msg, DIALOG* d, int c);

    PlacedObject object;
    std::string shown;
};

} // namespace partsprite
