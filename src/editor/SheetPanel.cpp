#include "editor/SheetPanel.h"

#include "editor/ProposedEdit.h"
#include "platform/DatafileEntries.h"

#include <algorithm>
#include <string>
#include <utility>

namespace partsprite {

SheetPanel::SheetPanel(EditorDocument& edited, DATAFILE* sheets, PanelEvents told, const PlacedObject& object)
    : document(edited), data(sheets), events(std::move(told)), shownIn(object) {
    for (std::unique_ptr<TypedField>& field : grid) {
        field = std::make_unique<TypedField>([this] { applyGrid(); });
    }
}

void SheetPanel::buildFields(std::vector<DIALOG>& into, int x, int y) {
    PlacedObject::addText(into, x, y + 2, "new parts");
    baseName.build(into, x + 80, y, 100);
    PlacedObject::addText(into, x + 188, y + 2, "grid");
    grid[0]->build(into, x + 228, y, 40);
    PlacedObject::addText(into, x + 274, y + 2, "x");
    grid[1]->build(into, x + 288, y, 40);
}

void SheetPanel::refresh(ChangeMask changed) {
    if (changed.has(ChangeMask::catalogue | ChangeMask::selection)) {
        followChosenPart();
    }
    if (changed.has(ChangeMask::sheets)) {
        // The view draws from the datafile that the document made anew from its entries.
        setData(document.getData(), view.sheet);
    }
}

void SheetPanel::setData(DATAFILE* sheets, int sheet) {
    data = sheets;
    const int entries = DatafileEntries::count(data);
    view.sheet = std::clamp(sheet, 1, std::max(1, entries - 1));
    shownIn.markDirty();
}

void SheetPanel::draw(BITMAP* target, int x, int y) {
    view.draw(target, x, y, data, document.getParts(), document.getSelection().part, range);
}

void SheetPanel::scroll(int columns, int rows) {
    view.origin.x += columns * std::max(1, view.cellWidth);
    view.origin.y += rows * std::max(1, view.cellHeight);
    shownIn.markDirty();
}

void SheetPanel::zoomAt(int steps, int viewX, int viewY) {
    view.zoomBy(steps, viewX, viewY);
    shownIn.markDirty();
}

void SheetPanel::zoom(int steps) {
    // Kept over the middle of the view.
    zoomAt(steps, SheetView::width / 2, SheetView::height / 2);
    events.tell("sheet zoom " + std::to_string(view.zoom) + "x");
}

void SheetPanel::resetView() {
    view.zoom = 2;
    view.origin = {};
    events.tell("sheet zoom 2x from its corner");
    shownIn.markDirty();
}

bool SheetPanel::select(int sheet) {
    const int entries = DatafileEntries::count(data);
    if (entries < 2) {
        events.tell("data.dat holds no sheet yet: add one with partsprite-tool sheets add FOLDER PICTURE");
        return false;
    }
    if (sheet < 1 || sheet >= entries) {
        events.tell(entries == 2
                        ? std::string("data.dat holds one sheet, entry 1")
                        : "sheets are the entries 1 to " + std::to_string(entries - 1) + " of data.dat");
        return false;
    }
    view.sheet = sheet;
    view.origin = {};
    shownIn.markDirty();
    return true;
}

std::string SheetPanel::describe(int sheet) const {
    const bool bitmap = data[sheet].type == DAT_BITMAP;
    return "sheet " + std::to_string(sheet) + (bitmap ? "" : ": not a bitmap, so no part on it is drawn");
}

void SheetPanel::followChosenPart() {
    if (document.getSelection().part == seenPart) {
        return;
    }
    seenPart = document.getSelection().part;
    if (!seenPart) {
        return;
    }
    // The grid and the sheet follow the chosen part, its cell brought into view.
    const SpritePart& part = document.getParts()[*seenPart];
    view.cellWidth = std::max<int>(1, part.getWidth());
    view.cellHeight = std::max<int>(1, part.getHeight());
    if (part.getSheetIndex() >= 1 && part.getSheetIndex() < DatafileEntries::count(data)) {
        view.sheet = part.getSheetIndex();
    }
    const int cellX = part.getColumn() * part.getWidth();
    const int cellY = part.getRow() * part.getHeight();
    const int viewW = SheetView::width / view.zoom;
    const int viewH = SheetView::height / view.zoom;
    if (cellX < view.origin.x || cellX + part.getWidth() > view.origin.x + viewW || cellY < view.origin.y ||
        cellY + part.getHeight() > view.origin.y + viewH) {
        view.origin = {std::max(0, cellX - viewW / 4), std::max(0, cellY - viewH / 4)};
    }
    grid[0]->put(std::to_string(view.cellWidth));
    grid[1]->put(std::to_string(view.cellHeight));
}

void SheetPanel::drag(DIALOG* d) {
    // Read as the button goes down: Ctrl makes the one cell a new part instead of re-pointing.
    const bool ownGesture = (key_shifts & KB_CTRL_FLAG) != 0;
    const EditorDocument::Point pressed{gui_mouse_x() - d->x, gui_mouse_y() - d->y};
    const SheetView::CellRange start{view.cellAt(pressed.x, pressed.y), view.cellAt(pressed.x, pressed.y)};
    range = start;
    object_message(d, MSG_DRAW, 0);
    while (gui_mouse_b() & 1) {
        const EditorDocument::Cell now = view.cellAt(gui_mouse_x() - d->x, gui_mouse_y() - d->y);
        if (!(now == range->last)) {
            range->last = now;
            events.tell(std::to_string(range->cells().size()) + " cells of " +
                        std::to_string(view.cellWidth) + "x" + std::to_string(view.cellHeight));
            events.drawStatus();
            object_message(d, MSG_DRAW, 0);
        }
        rest(1);
    }
    const std::vector<EditorDocument::Cell> cells = range->cells();
    range.reset();
    shownIn.markDirty();
    // A click re-points the chosen part; with Ctrl, or with no part chosen (an empty catalogue
    // among them), the cell becomes a new part as a drag over several cells does.
    if (cells.size() == 1 && !ownGesture && document.getSelection().part) {
        repointAt(pressed);
        return;
    }
    // Nothing outside the picture edits: a click there only gives the view the keys.
    if (const std::string refusal = view.outsidePicture(cells, view.cellWidth, view.cellHeight, data);
        !refusal.empty()) {
        events.tell(refusal);
        return;
    }
    std::vector<EditorDocument::Cell> chosen = cells;
    const std::vector<EditorDocument::Cell> empty =
        document.maskOnlyCells(view.sheet, cells, view.cellWidth, view.cellHeight);
    if (!empty.empty()) {
        const std::string line = std::to_string(empty.size()) + " of the " + std::to_string(cells.size()) +
                                 " cells hold nothing but the mask colour:";
        const int answer = alert3(line.c_str(), "parts made of them draw nothing.", nullptr, "Make &all",
                                  "&Skip them", "&Cancel", 'a', 's', 'c');
        if (answer == 3) {
            events.tell("no parts made");
            return;
        }
        if (answer == 2) {
            chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                                        [&](const EditorDocument::Cell& cell) {
                                            return std::find(empty.begin(), empty.end(), cell) != empty.end();
                                        }),
                         chosen.end());
        }
    }
    if (chosen.empty()) {
        events.tell("no parts made");
        return;
    }
    // With no base name typed, new parts are named part1, part2, ...: a first part must not wait
    // for a field the user has not found yet.
    const std::string typed = baseName.text();
    events.show(document.commit(document.catalogueEdits().make(
        view.sheet, chosen, view.cellWidth, view.cellHeight, typed.empty() ? "part" : typed)));
}

void SheetPanel::repointAt(EditorDocument::Point pressed) {
    const std::size_t chosen = *document.getSelection().part;
    const SpritePart& part = document.getParts()[chosen];
    // A part's column and row count cells of its own size, so it can stand only on its own grid.
    // The click takes the cell of the part's size under the pointer rather than being refused when
    // a grid of another size is typed: that grid is for cutting new parts, the pixel clicked ends
    // up inside the part whatever the grid, and re-pointing needs no grid typed back first. The
    // status line names the cell in the part's own size when the grid differs.
    const int w = std::max<int>(1, part.getWidth());
    const int h = std::max<int>(1, part.getHeight());
    const EditorDocument::Cell cell = view.cellAt(pressed.x, pressed.y, w, h);
    if (const std::string refusal = view.outsidePicture({cell}, w, h, data); !refusal.empty()) {
        events.tell(refusal);
        return;
    }
    std::string told;
    if (w != view.cellWidth || h != view.cellHeight) {
        told = "part " + std::to_string(part.getId()) + " at column " + std::to_string(cell.column) +
               ", row " + std::to_string(cell.row) + " of its own " + std::to_string(w) + "x" +
               std::to_string(h) + " cells, not of the grid's " + std::to_string(view.cellWidth) + "x" +
               std::to_string(view.cellHeight);
    }
    events.show(document.commit(EditorDocument::Needs::part, [&] {
        ProposedEdit proposed = document.catalogueEdits().repoint(chosen, view.sheet, cell.column, cell.row);
        if (proposed.message.empty()) {
            proposed.message = told;
        }
        return proposed;
    }));
}

void SheetPanel::applyGrid() {
    const std::optional<std::int64_t> w = grid[0]->number();
    const std::optional<std::int64_t> h = grid[1]->number();
    if (!w || !h || *w < 1 || *h < 1 || *w > 65535 || *h > 65535) {
        events.tell("the grid's cells are 1 to 65535 pixels wide and high");
        return;
    }
    view.cellWidth = static_cast<int>(*w);
    view.cellHeight = static_cast<int>(*h);
    shownIn.markDirty();
}

} // namespace partsprite
