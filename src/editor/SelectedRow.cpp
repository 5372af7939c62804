#include "editor/SelectedRow.h"

#include <algorithm>

namespace partsprite {

int SelectedRow::barColour() {
    return makecol(255, 214, 60);
}

int SelectedRow::textColour() {
    return makecol(16, 16, 24);
}

void SelectedRow::draw(const DIALOG* d) {
    using RowText = char* (*)(int index, int* listSize);
    const auto rows = reinterpret_cast<RowText>(d->dp);
    if (rows == nullptr || d->d1 < 0) {
        return;
    }
    int count = 0;
    rows(-1, &count);
    const int rowHeight = text_height(font);
    const int visible = std::max(1, (d->h - 4) / rowHeight);
    if (d->d1 >= count || d->d1 < d->d2 || d->d1 >= d->d2 + visible) {
        return;
    }
    // Where the library's list puts its rows: 2 pixels inside its frame, one font height each,
    // the letters 10 pixels from its left edge, the scroll bar taking the right 20 pixels once the
    // rows outnumber what the list shows (the test holds the letters to the other rows').
    const int left = d->x + 2;
    const int right = d->x + d->w - (count > visible ? 22 : 3);
    const int top = d->y + 2 + (d->d1 - d->d2) * rowHeight;
    BITMAP* screen = gui_get_screen();
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;
    get_clip_rect(screen, &clipLeft, &clipTop, &clipRight, &clipBottom);
    rectfill(screen, left, top, right, top + rowHeight - 1, barColour());
    // The text cut at the bar's end, as the library cuts the other rows.
    set_clip_rect(screen, std::max(left, clipLeft), std::max(top, clipTop), std::min(right, clipRight),
                  std::min(top + rowHeight - 1, clipBottom));
    const char* text = rows(d->d1, &count);
    textout_ex(screen, font, text != nullptr ? text : "", d->x + 10, top, textColour(), -1);
    set_clip_rect(screen, clipLeft, clipTop, clipRight, clipBottom);
}

} // namespace partsprite
