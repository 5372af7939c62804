/*
 * Connects the palette's grid object in the dialog to the document. `refresh` moves the view's
 * chosen part and scroll when the catalogue or the selection changes. The dialog's messages come
 * through the static `proc`, which gets the panel back from the object's `dp`, set to `this` in
 * `build`. Clicks select a part in the document and are reported through `Events`, while drawing
 * and hit testing are left to `PaletteView`.
 */
#include "editor/PalettePanel.h"

#include <utility>

namespace partsprite {

PalettePanel::PalettePanel(EditorDocument& edited, DATAFILE* sheets, Events told)
    : document(edited), data(sheets), events(std::move(told)) {}

void PalettePanel::build(PanelBuild& into, const PanelArea& area) {
    PlacedObject::addText(into.dialog, area.x, area.y, "Parts (click to choose)");
    // The title reaches past the grid, whose right edge lines up with the slot panel's.
    object.place(into.dialog, PlacedObject::make(proc, area.x, area.y + 12, area.w - 2, area.h - 34, this));
    const int buttons = area.y + area.h - 16;
    // Two buttons share the width with a 4-pixel gap. For example, width 200 gives two 96-pixel
    // buttons, at x and at x+100.
    const int half = area.w / 2 - 4;
    into.button(area.x, buttons, half, "Add part", "Add &part");
    into.button(area.x + half + 4, buttons, half, "Use here", "&Use part here");
}

void PalettePanel::setData(DATAFILE* sheets) {
    data = sheets;
    // Recoloured pictures were made from the old datafile, so they are dropped and the grid
    // redrawn.
    view.variantPictures.forget();
    object.markDirty();
}

void PalettePanel::refresh(ChangeMask changed) {
    // A variant change only alters the drawing, so it redraws without moving the scroll.
    if (changed.has(ChangeMask::variants)) {
        object.markDirty();
    }
    if (!changed.has(ChangeMask::catalogue | ChangeMask::selection)) {
        return;
    }
    view.chosen = document.getSelection().part;
    if (view.chosen) {
        view.reveal(*view.chosen, object.get().w, object.get().h);
    }
    object.markDirty();
}

int PalettePanel::proc(int msg, DIALOG* d, int c) {
    return static_cast<PalettePanel*>(d->dp)->message(msg, d, c);
}

int PalettePanel::message(int msg, DIALOG* d, int c) {
    const std::size_t partCount = document.getParts().size();
    switch (msg) {
    case MSG_DRAW:
        view.variant = document.shownVariant();
        view.draw(gui_get_screen(), d->x, d->y, d->w, d->h, document.getParts(), data,
                  [this](std::size_t index) { return !document.isPartFound(index); });
        return D_O_K;
    case MSG_WANTFOCUS:
        return D_WANTFOCUS;
    case MSG_CLICK: {
        document.selectPart(view.partAt(gui_mouse_x() - d->x, gui_mouse_y() - d->y, d->w, partCount));
        // The chosen part is read back from the document rather than taken from `partAt`, so the
        // view shows what the document holds.
        view.chosen = document.getSelection().part;
        if (view.chosen) {
            events.chosen(*view.chosen);
        }
        object.markDirty();
        // Holds the dialog until the left button is released, one millisecond at a time.
        while (gui_mouse_b() & 1) {
            rest(1);
        }
        return D_O_K;
    }
    case MSG_DCLICK:
        events.added();
        return D_O_K;
    case MSG_IDLE: {
        // The thumbnails cut long names; the one under the pointer is named whole in the status.
        const std::optional<std::size_t> under =
            view.partUnder(gui_mouse_x() - d->x, gui_mouse_y() - d->y, d->w, d->h, partCount);
        // The status line is written only when the part under the pointer changes, not on every
        // idle message. Moving off all parts writes nothing.
        if (under != hovered) {
            hovered = under;
            if (under) {
                events.tell(PaletteView::hoverText(document.getParts()[*under]));
            }
        }
        return D_O_K;
    }
    case MSG_WHEEL:
        // The wheel count is negated, so a positive count scrolls towards the first rows.
        view.scroll(-c, d->w, d->h, partCount);
        object.markDirty();
        return D_O_K;
    case MSG_CHAR:
        // The high byte of `c` holds the key's scancode.
        if ((c >> 8) == KEY_UP || (c >> 8) == KEY_DOWN) {
            view.scroll((c >> 8) == KEY_UP ? -1 : 1, d->w, d->h, partCount);
            object.markDirty();
            return D_USED_CHAR;
        }
        return D_O_K;
    default:
        return D_O_K;
    }
}

} // namespace partsprite
