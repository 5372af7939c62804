#include "editor/ChangingLabel.h"

namespace partsprite {

void ChangingLabel::build(std::vector<DIALOG>& into, int x, int y, int w, int h) {
    dialog = &into;
    object = into.size();
    DIALOG d{};
    d.proc = proc;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.fg = gui_fg_color;
    d.bg = gui_bg_color;
    into.push_back(d);
}

void ChangingLabel::set(std::string text) {
    shown = std::move(text);
    DIALOG& d = (*dialog)[object];
    d.dp = shown.data();
    d.flags |= D_DIRTY;
}

int ChangingLabel::proc(int msg, DIALOG* d, int c) {
    // A text that changes: the old one is cleared first, which the library's text object skips.
    if (msg == MSG_DRAW) {
        rectfill(gui_get_screen(), d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, d->bg);
    }
    return d->dp != nullptr ? d_text_proc(msg, d, c) : D_O_K;
}

} // namespace partsprite
