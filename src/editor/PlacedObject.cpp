/*
 * Builds dialog objects in the dialog's colours and appends them. A placed object is reached again
 * through the dialog vector and its index, since the vector may move its elements while later
 * objects are added.
 */
#include "editor/PlacedObject.h"

#include <cstring>

namespace partsprite {

DIALOG PlacedObject::make(int (*proc)(int, DIALOG*, int), int x, int y, int w, int h, void* dp) {
    // Zeroed first, so the members not set below, such as flags, key and d1, start at zero.
    DIALOG d{};
    d.proc = proc;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    // The colours are read at each call, so the GUI colours set beforehand are the ones used.
    d.fg = gui_fg_color;
    d.bg = gui_bg_color;
    d.dp = dp;
    return d;
}

std::size_t PlacedObject::add(std::vector<DIALOG>& dialog, const DIALOG& object) {
    dialog.push_back(object);
    // The object just appended is the last, so its index is size - 1.
    return dialog.size() - 1;
}

std::size_t PlacedObject::addText(std::vector<DIALOG>& dialog, int x, int y, const char* words) {
    // The library's text object draws in the font's 8 pixels per character.
    return add(dialog, make(d_text_proc, x, y, static_cast<int>(std::strlen(words)) * 8, 8,
                            const_cast<char*>(words)));
}

std::size_t PlacedObject::place(std::vector<DIALOG>& into, const DIALOG& object) {
    // The vector itself is kept, not its element, for the same reason as the index.
    dialog = &into;
    at = add(into, object);
    return at;
}

void PlacedObject::markDirty() const {
    // Before place is called there is no dialog to index.
    if (dialog != nullptr) {
        get().flags |= D_DIRTY;
    }
}

void PlacedObject::drawNow() const {
    if (dialog != nullptr) {
        // Sends MSG_DRAW straight to the object, not waiting for the dialog's own redraw.
        object_message(&get(), MSG_DRAW, 0);
    }
}

} // namespace partsprite
