/*
 * Wraps the library's list object, whose row callback receives no context. While the library
 * handles a message, `proc` puts the owning ChoiceList from `dp3` in the file-level `asking`
 * pointer, and `rowOf` reads through it. In the DIALOG, `d1` is the chosen row (-1 for none) and
 * `d2` is the first row shown. `seen` holds the last `d1` reported, so `takeNewChoice` returns
 * only changes since then.
 */
#include "editor/ChoiceList.h"

#include "editor/SelectedRow.h"

#include <algorithm>
#include <utility>

namespace partsprite {

namespace {

// The list whose message the library's list is handling: the one its row function serves.
ChoiceList* asking = nullptr;

} // namespace

ChoiceList::ChoiceList(Count counted, Row text) : count(std::move(counted)), row(std::move(text)) {}

void ChoiceList::build(std::vector<DIALOG>& dialog, int x, int y, int w, int h, const char* title) {
    PlacedObject::addText(dialog, x, y - 10, title);
    DIALOG d = PlacedObject::make(proc, x, y, w, h, reinterpret_cast<void*>(rowOf));
    d.d1 = -1;
    d.dp3 = this;
    list.place(dialog, d);
}

int ChoiceList::proc(int msg, DIALOG* d, int c) {
    // The previous list is restored afterwards, so a message handled inside another list's
    // handling still answers the right list.
    ChoiceList* const outer = asking;
    asking = static_cast<ChoiceList*>(d->dp3);
    const int result = d_list_proc(msg, d, c);
    if (msg == MSG_DRAW) {
        SelectedRow::draw(d);
    }
    asking = outer;
    return result;
}

char* ChoiceList::rowOf(int index, int* listSize) {
    if (index < 0) {
        *listSize = static_cast<int>(asking->count());
        return nullptr;
    }
    // The row text lives in the list's own string, so the returned pointer stays valid while the
    // library draws that row.
    asking->rowText = asking->row(static_cast<std::size_t>(index));
    return asking->rowText.data();
}

std::optional<std::size_t> ChoiceList::chosen() const {
    const int index = list.get().d1;
    if (index < 0 || static_cast<std::size_t>(index) >= count()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

std::optional<std::size_t> ChoiceList::takeNewChoice() {
    const int index = list.get().d1;
    if (index == seen) {
        return std::nullopt;
    }
    seen = index;
    return chosen();
}

void ChoiceList::show(std::optional<std::size_t> shown) {
    DIALOG& d = list.get();
    d.d1 = shown ? static_cast<int>(*shown) : -1;
    seen = d.d1;
    // With h 104 and text 8 high, 12 rows show; choosing row 30 while row 0 is at the top moves
    // the top to 24, near the middle of the view.
    const int visibleRows = (d.h - 4) / text_height(font);
    if (d.d1 >= 0 && (d.d1 < d.d2 || d.d1 >= d.d2 + visibleRows)) {
        d.d2 = std::max(0, d.d1 - visibleRows / 2);
    }
    d.flags |= D_DIRTY;
}

void ChoiceList::clear() {
    DIALOG& d = list.get();
    d.d1 = -1;
    d.d2 = 0;
    seen = -1;
    d.flags |= D_DIRTY;
}

} // namespace partsprite
