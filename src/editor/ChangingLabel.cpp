#include "editor/ChangingLabel.h"

namespace partsprite {

void ChangingLabel::build(std::vector<DIALOG>& into, int x, int y, int w, int h) {
    object.place(into, PlacedObject::make(proc, x, y, w, h));
}

void ChangingLabel::set(std::string text) {
    shown = std::move(text);
    object.get().dp = shown.data();
    object.markDirty();
}

int ChangingLabel::proc(int msg, DIALOG* d, int c) {
    // A text that changes: the old one is cleared first, which the library's text object skips.
    if (msg == MSG_DRAW) {
        rectfill(gui_get_screen(), d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, d->bg);
    }
    return d->dp != nullptr ? d_text_proc(msg, d, c) : D_O_K;
}

} // namespace partsprite
