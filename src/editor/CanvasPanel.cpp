#include "editor/CanvasPanel.h"

#include "editor/PlacedObject.h"
#include "editor/QuietLoads.h"
#include "editor/ShiftHeld.h"
#include "platform/DatafileEntries.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace partsprite {

namespace {

std::atomic<int> previewTicks{0};

// The timer context only counts; the preview steps on the main thread.
void countPreviewTick() {
    previewTicks.fetch_add(1);
}

} // namespace

CanvasPanel::CanvasPanel(EditorDocument& edited, DATAFILE* sheets, PanelEvents told)
    : document(edited), data(sheets), events(std::move(told)) {
    for (std::unique_ptr<TypedField>& field : grid) {
        field = std::make_unique<TypedField>([this] { applyGrid(); });
    }
}

CanvasPanel::~CanvasPanel() {
    if (ticking) {
        remove_int(countPreviewTick);
    }
}

std::size_t CanvasPanel::buildCanvas(std::vector<DIALOG>& into, int x, int y) {
    object =
        PlacedObject::add(into, PlacedObject::make(proc, x, y, CanvasView::width, CanvasView::height, this));
    dialog = &into;
    if (!ticking) {
        install_int_ex(countPreviewTick, BPS_TO_TIMER(60));
        ticking = true;
    }
    return object;
}

void CanvasPanel::buildSheetFields(std::vector<DIALOG>& into, int x, int y) {
    PlacedObject::addText(into, x, y + 2, "new parts");
    baseName.build(into, x + 80, y, 100);
    PlacedObject::addText(into, x + 188, y + 2, "grid");
    grid[0]->build(into, x + 228, y, 40);
    PlacedObject::addText(into, x + 274, y + 2, "x");
    grid[1]->build(into, x + 288, y, 40);
}

void CanvasPanel::markDirty() {
    (*dialog)[object].flags |= D_DIRTY;
}

void CanvasPanel::flip(bool CanvasView::*option) {
    canvas.*option = !(canvas.*option);
    markDirty();
}

void CanvasPanel::refresh(ChangeMask changed) {
    if (changed.has(ChangeMask::catalogue | ChangeMask::selection)) {
        followChosenPart();
    }
    const Selection& now = document.getSelection();
    if (previewing && now.sprite &&
        changed.has(ChangeMask::records | ChangeMask::selection | ChangeMask::catalogue)) {
        preview.start(document.getSprites()[*now.sprite], document.getCatalogue());
    }
    if (changed.has(ChangeMask::sheets)) {
        // The views draw from the datafile that the document made anew from its entries.
        data = document.getData();
        const int entries = DatafileEntries::count(data);
        sheetView.sheet = std::clamp(sheetView.sheet, 1, std::max(1, entries - 1));
    }
    if (changed.has(ChangeMask::records | ChangeMask::selection | ChangeMask::catalogue |
                    ChangeMask::sheets)) {
        markDirty();
    }
}

void CanvasPanel::setData(DATAFILE* sheets, int sheet) {
    data = sheets;
    const int entries = DatafileEntries::count(data);
    sheetView.sheet = std::clamp(sheet, 1, std::max(1, entries - 1));
    markDirty();
}

void CanvasPanel::advance() {
    if (animationPlayer) {
        for (int ticks = previewTicks.exchange(0); ticks > 0; --ticks) {
            animationPlayer->tick();
        }
        if (animationPlayer->frameIndex() != playedFrame) {
            playedFrame = animationPlayer->frameIndex();
            markDirty();
        }
    }
    if (previewing) {
        bool swapped = false;
        for (int ticks = previewTicks.exchange(0); ticks > 0; --ticks) {
            swapped = preview.tick(document.getCatalogue()) || swapped;
        }
        if (swapped) {
            markDirty();
        }
    }
}

int CanvasPanel::proc(int msg, DIALOG* d, int c) {
    return static_cast<CanvasPanel*>(d->dp)->message(msg, d, c);
}
int CanvasPanel::message(int msg, DIALOG* d, int c) {
    switch (msg) {
    case MSG_DRAW: {
        if (sheetMode) {
            sheetView.draw(gui_get_screen(), d->x, d->y, data, document.getParts(),
                           document.getSelection().part, sheetRange);
            return D_O_K;
        }
        const Selection& selection = document.getSelection();
        if (shownRevision != document.getRevision()) {
            shown = selection.sprite ? document.getSprites()[*selection.sprite] : Sprite();
            if (!selection.sprite) {
                shown.setPartCount(0);
            }
            document.assemble(shown);
            shownRevision = document.getRevision();
        }
        if (animationPlayer) {
            drawPlaying(d);
            return D_O_K;
        }
        Sprite& drawn = previewing ? preview.getSprite() : shown;
        canvas.draw(gui_get_screen(), d->x, d->y, drawn, previewing ? -1 : selection.slot,
                    document.getCatalogue(), data, previewing);
        return D_O_K;
    }
    case MSG_WANTFOCUS:
        return D_WANTFOCUS;
    case MSG_CLICK:
        if (sheetMode) {
            dragOnSheet(d);
        } else {
            dragOnCanvas(d);
        }
        return D_O_K;
    case MSG_WHEEL:
        // Towards the pointer: the pixel under it stays under it.
        if (sheetMode) {
            sheetView.zoomBy(c > 0 ? 1 : -1, gui_mouse_x() - d->x, gui_mouse_y() - d->y);
        } else {
            canvas.zoomBy(c > 0 ? 1 : -1, gui_mouse_x() - d->x, gui_mouse_y() - d->y);
        }
        markDirty();
        return D_O_K;
    case MSG_CHAR: {
        const int scancode = c >> 8;
        const int step = shiftHeld() ? 10 : 1;
        int dx = 0;
        int dy = 0;
        if (scancode == KEY_LEFT) {
            dx = -step;
        } else if (scancode == KEY_RIGHT) {
            dx = step;
        } else if (scancode == KEY_UP) {
            dy = -step;
        } else if (scancode == KEY_DOWN) {
            dy = step;
        } else {
            return D_O_K;
        }
        if (sheetMode) {
            // Arrows scroll the sheet by a cell.
            sheetView.origin.x += dx * std::max(1, sheetView.cellWidth) / step;
            sheetView.origin.y += dy * std::max(1, sheetView.cellHeight) / step;
            markDirty();
        } else {
            events.show(document.nudge(dx, dy));
        }
        return D_USED_CHAR;
    }
    default:
        return D_O_K;
    }
}

void CanvasPanel::dragOnCanvas(DIALOG* d) {
    if (previewing) {
        togglePreview();
    }
    if (animationPlayer) {
        togglePlay();
    }
    events.show(pointer.press(gui_mouse_x() - d->x, gui_mouse_y() - d->y, shiftHeld()));
    object_message(d, MSG_DRAW, 0);
    while (gui_mouse_b() & 1) {
        if (pointer.moveTo(gui_mouse_x() - d->x, gui_mouse_y() - d->y)) {
            if (pointer.isDragging()) {
                events.tell(pointer.describe());
                events.drawStatus();
            }
            object_message(d, MSG_DRAW, 0);
        }
        rest(1);
    }
    pointer.release();
}

void CanvasPanel::toggleSheets() {
    if (previewing) {
        togglePreview();
    }
    sheetMode = !sheetMode;
    if (sheetMode) {
        events.tell(
            "sheet " + std::to_string(sheetView.sheet) +
            ": click a cell to point the chosen part at it, Ctrl+click a cell or drag over cells to make new "
            "parts (S: back)");
    } else {
        events.tell("sprite view");
    }
    markDirty();
}

void CanvasPanel::showSheet(int sheet) {
    const int entries = DatafileEntries::count(data);
    if (entries < 2) {
        events.tell("data.dat holds no sheet yet: add one with partsprite-tool sheets add FOLDER PICTURE");
        return;
    }
    if (sheet < 1 || sheet >= entries) {
        events.tell(entries == 2
                        ? std::string("data.dat holds one sheet, entry 1")
                        : "sheets are the entries 1 to " + std::to_string(entries - 1) + " of data.dat");
        return;
    }
    sheetView.sheet = sheet;
    sheetView.origin = {};
    if (!sheetMode) {
        toggleSheets();
    }
    const bool bitmap = data[sheet].type == DAT_BITMAP;
    events.tell("sheet " + std::to_string(sheet) +
                (bitmap ? "" : ": not a bitmap, so no part on it is drawn"));
    markDirty();
}

void CanvasPanel::applyGrid() {
    const std::optional<std::int64_t> w = grid[0]->number();
    const std::optional<std::int64_t> h = grid[1]->number();
    if (!w || !h || *w < 1 || *h < 1 || *w > 65535 || *h > 65535) {
        events.tell("the grid's cells are 1 to 65535 pixels wide and high");
        return;
    }
    sheetView.cellWidth = static_cast<int>(*w);
    sheetView.cellHeight = static_cast<int>(*h);
    markDirty();
}

void CanvasPanel::resetView() {
    if (sheetMode) {
        sheetView.zoom = 2;
        sheetView.origin = {};
        events.tell("sheet zoom 2x from its corner");
    } else {
        canvas.zoom = CanvasView::home().zoom;
        canvas.origin = CanvasView::home().origin;
        events.tell("zoom 1x: the sprite as the program shows it");
    }
    markDirty();
}

void CanvasPanel::followChosenPart() {
    if (document.getSelection().part == seenPart) {
        return;
    }
    seenPart = document.getSelection().part;
    if (!seenPart) {
        return;
    }
    // The grid and the sheet follow the chosen part, its cell brought into view.
    const SpritePart& part = document.getParts()[*seenPart];
    sheetView.cellWidth = std::max<int>(1, part.getWidth());
    sheetView.cellHeight = std::max<int>(1, part.getHeight());
    if (part.getSheetIndex() >= 1 && part.getSheetIndex() < DatafileEntries::count(data)) {
        sheetView.sheet = part.getSheetIndex();
    }
    const int cellX = part.getColumn() * part.getWidth();
    const int cellY = part.getRow() * part.getHeight();
    const int viewW = SheetView::width / sheetView.zoom;
    const int viewH = SheetView::height / sheetView.zoom;
    if (cellX < sheetView.origin.x || cellX + part.getWidth() > sheetView.origin.x + viewW ||
        cellY < sheetView.origin.y || cellY + part.getHeight() > sheetView.origin.y + viewH) {
        sheetView.origin = {std::max(0, cellX - viewW / 4), std::max(0, cellY - viewH / 4)};
    }
    grid[0]->put(std::to_string(sheetView.cellWidth));
    grid[1]->put(std::to_string(sheetView.cellHeight));
}

void CanvasPanel::zoom(int steps) {
    if (sheetMode) {
        // Kept over the middle of the view.
        sheetView.zoomBy(steps, SheetView::width / 2, SheetView::height / 2);
        events.tell("sheet zoom " + std::to_string(sheetView.zoom) + "x");
        markDirty();
        return;
    }
    canvas.zoomBy(steps, CanvasView::width / 2, CanvasView::height / 2);
    events.tell("zoom " + std::to_string(canvas.zoom) + "x");
    markDirty();
}

void CanvasPanel::togglePlay() {
    if (animationPlayer) {
        animationPlayer.reset();
        played.reset();
        playedSprites.reset();
        playedFrame = -1;
        events.tell("animation stopped");
        markDirty();
        return;
    }
    const std::optional<std::size_t> chosen = document.getChosenAnimation();
    if (!chosen) {
        events.tell("choose an animation in the Animations panel (F) to play it");
        return;
    }
    if (previewing) {
        togglePreview();
    }
    playedSprites = std::make_unique<SpriteList>();
    for (const Sprite& sprite : document.getSprites()) {
        playedSprites->append(sprite);
    }
    played = std::make_unique<SpriteAnimation>(document.getAnimations()[*chosen]);
    animationPlayer.emplace(*played);
    {
        // A frame's id that the list lacks would draw its lookup line and pause a second.
        const QuietLoads quiet;
        animationPlayer->start(*playedSprites);
    }
    previewTicks.store(0);
    playedFrame = animationPlayer->frameIndex();
    events.tell("playing " + played->getName() + " at its durations" + (onionSkin ? ", onion skin on" : "") +
                " (K stops)");
    markDirty();
}

void CanvasPanel::drawPlaying(DIALOG* d) {
    const auto assembled = [this](const Sprite& record) {
        Sprite sprite;
        sprite = record;
        document.assemble(sprite);
        return sprite;
    };
    Sprite shownSprite = assembled(animationPlayer->shown());
    const std::uint16_t frames = played->getFrameCount();
    const SpriteNode* before = nullptr;
    if (onionSkin && frames > 1) {
        const auto previous = static_cast<std::size_t>((animationPlayer->frameIndex() + frames - 1) % frames);
        before = played->getFrame(previous).getNode();
    }
    if (before == nullptr) {
        canvas.draw(gui_get_screen(), d->x, d->y, shownSprite, -1, document.getCatalogue(), data);
        return;
    }
    // Three canvases of their own: the frame shown, the frame before and the screen alone. Where
    // the frame shown leaves the screen bare and the frame before does not, the earlier pose shows
    // faintly, under the current one; by hand, since the library's blenders mix whole pictures.
    Sprite earlier = assembled(before->getSprite());
    Sprite empty;
    empty.setPartCount(0);
    const std::unique_ptr<BITMAP, BitmapDeleter> shownFrame(create_bitmap(d->w, d->h));
    const std::unique_ptr<BITMAP, BitmapDeleter> earlierFrame(create_bitmap(d->w, d->h));
    const std::unique_ptr<BITMAP, BitmapDeleter> bare(create_bitmap(d->w, d->h));
    if (shownFrame == nullptr || earlierFrame == nullptr || bare == nullptr) {
        canvas.draw(gui_get_screen(), d->x, d->y, shownSprite, -1, document.getCatalogue(), data);
        return;
    }
    canvas.draw(shownFrame.get(), 0, 0, shownSprite, -1, document.getCatalogue(), data);
    canvas.draw(earlierFrame.get(), 0, 0, earlier, -1, document.getCatalogue(), data);
    canvas.draw(bare.get(), 0, 0, empty, -1, document.getCatalogue(), data);
    constexpr int faint = 35; // per cent of the earlier pose
    for (int y = 0; y < d->h; ++y) {
        for (int x = 0; x < d->w; ++x) {
            const int ground = getpixel(bare.get(), x, y);
            const int then = getpixel(earlierFrame.get(), x, y);
            if (getpixel(shownFrame.get(), x, y) != ground || then == ground) {
                continue;
            }
            const auto mix = [&](int a, int b) { return (a * faint + b * (100 - faint)) / 100; };
            putpixel(shownFrame.get(), x, y,
                     makecol(mix(getr(then), getr(ground)), mix(getg(then), getg(ground)),
                             mix(getb(then), getb(ground))));
        }
    }
    blit(shownFrame.get(), gui_get_screen(), 0, 0, d->x, d->y, d->w, d->h);
}

void CanvasPanel::togglePreview() {
    const Selection& selection = document.getSelection();
    if (!previewing && !selection.sprite) {
        events.tell("select a sprite to preview");
        return;
    }
    previewing = !previewing;
    if (previewing) {
        preview.start(document.getSprites()[*selection.sprite], document.getCatalogue());
        previewTicks.store(0);
        const SpritePart* standing = document.getCatalogue().find(SwapPreview::standingPart);
        const SpritePart* swapped = document.getCatalogue().find(SwapPreview::swappedPart);
        if (standing != nullptr && swapped != nullptr &&
            (standing->getWidth() != swapped->getWidth() || standing->getHeight() != swapped->getHeight())) {
            events.tell("preview: parts 1 and 5 differ in size, so the figure jumps at every swap");
        } else {
            events.tell("preview: part 1 and part 5 swap every 21 ticks, as in the program (P stops)");
        }
    } else {
        events.tell("preview stopped");
    }
    markDirty();
}

void CanvasPanel::dragOnSheet(DIALOG* d) {
    // Read as the button goes down: Ctrl makes the one cell a new part instead of re-pointing.
    const bool ownGesture = (key_shifts & KB_CTRL_FLAG) != 0;
    const SheetView::CellRange start{sheetView.cellAt(gui_mouse_x() - d->x, gui_mouse_y() - d->y),
                                     sheetView.cellAt(gui_mouse_x() - d->x, gui_mouse_y() - d->y)};
    sheetRange = start;
    object_message(d, MSG_DRAW, 0);
    while (gui_mouse_b() & 1) {
        const EditorDocument::Cell now = sheetView.cellAt(gui_mouse_x() - d->x, gui_mouse_y() - d->y);
        if (!(now == sheetRange->last)) {
            sheetRange->last = now;
            events.tell(std::to_string(sheetRange->cells().size()) + " cells of " +
                        std::to_string(sheetView.cellWidth) + "x" + std::to_string(sheetView.cellHeight));
            events.drawStatus();
            object_message(d, MSG_DRAW, 0);
        }
        rest(1);
    }
    const std::vector<EditorDocument::Cell> cells = sheetRange->cells();
    sheetRange.reset();
    markDirty();
    for (const EditorDocument::Cell& cell : cells) {
        if (cell.column < 0 || cell.row < 0) {
            events.tell("that is outside the sheet");
            return;
        }
    }
    // A click re-points the chosen part; with Ctrl, or with no part chosen (an empty catalogue
    // among them), the cell becomes a new part as a drag over several cells does.
    if (cells.size() == 1 && !ownGesture && document.getSelection().part) {
        events.show(document.repointPart(sheetView.sheet, cells[0].column, cells[0].row));
        return;
    }
    std::vector<EditorDocument::Cell> chosen = cells;
    const std::vector<EditorDocument::Cell> empty =
        document.maskOnlyCells(sheetView.sheet, cells, sheetView.cellWidth, sheetView.cellHeight);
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
    events.show(document.makeParts(sheetView.sheet, chosen, sheetView.cellWidth, sheetView.cellHeight,
                                   typed.empty() ? "part" : typed));
}

} // namespace partsprite
