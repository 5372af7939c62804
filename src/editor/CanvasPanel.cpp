/*
 * Draws the middle of the window and routes clicks, wheel turns and arrow keys either to the
 * sprite view or to the sheet panel, depending on sheetMode. A 60-per-second library timer only
 * bumps a shared atomic counter, and advance, run on the main thread, drains that count into the
 * swap preview or the animation player, marking the canvas dirty only when what shows has changed.
 * A played animation runs over copies of the animation and of the sprite list, and loadPlayed
 * makes them anew when refresh sees the played animation or the records edited. The assembled
 * selected sprite is cached by document revision, so drawing does not assemble it on every redraw.
 * Dragging, switching to sheets and starting to play each turn the preview off first.
 */
#include "editor/CanvasPanel.h"

#include "editor/PlacedObject.h"
#include "editor/QuietLoads.h"
#include "editor/ShiftHeld.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace partsprite {

namespace {

// Ticks counted since they were last drained: the timer adds to it, and advance takes and zeroes
// it. Starting play or the preview zeroes it too, so neither begins by jumping ahead over ticks
// gathered before.
std::atomic<int> previewTicks{0};

// The timer context only counts; the preview steps on the main thread.
void countPreviewTick() {
    previewTicks.fetch_add(1);
}

} // namespace

// Members start in declaration order, so `events` is copied from `told` before `told` is moved
// into `sheets`, and `object` already exists when `sheets` receives it.
CanvasPanel::CanvasPanel(EditorDocument& edited, DATAFILE* loaded, PanelEvents told)
    : document(edited), data(loaded), events(told), sheets(edited, loaded, std::move(told), object) {}

// The timer is removed only when build installed it; `ticking` records that.
CanvasPanel::~CanvasPanel() {
    if (ticking) {
        remove_int(countPreviewTick);
    }
}

void CanvasPanel::build(PanelBuild& into, const PanelArea& area) {
    canvasAt = object.place(
        into.dialog, PlacedObject::make(proc, area.x, area.y, CanvasView::width, CanvasView::height, this));
    // Without a system driver (the canvas drawn on memory bitmaps) the library has no timer, and
    // starting one would call a driver that is not there.
    if (!ticking && system_driver != nullptr && system_driver->id != SYSTEM_NONE) {
        // Sixty ticks a second. Because `ticking` is set, a second build does not install the
        // callback twice.
        install_int_ex(countPreviewTick, BPS_TO_TIMER(60));
        ticking = true;
    }
}

void CanvasPanel::buildSheetFields(std::vector<DIALOG>& into, int x, int y) {
    sheets.buildFields(into, x, y);
}

void CanvasPanel::markDirty() {
    object.markDirty();
}

// Takes a pointer to any bool member of CanvasView, so this one method serves every view option.
void CanvasPanel::flip(bool CanvasView::*option) {
    canvas.*option = !(canvas.*option);
    markDirty();
}

void CanvasPanel::refresh(ChangeMask changed) {
    sheets.refresh(changed);
    const Selection& now = document.getSelection();
    // A preview running over the selected sprite restarts from the document's current copy of it
    // when the records, the selection or the catalogue change.
    if (previewing && now.sprite &&
        changed.has(ChangeMask::records | ChangeMask::selection | ChangeMask::catalogue)) {
        preview.start(document.getSprites()[*now.sprite], document.getCatalogue());
    }
    if (changed.has(ChangeMask::sheets)) {
        // Once the sheets change, pictures are drawn from the document's current datafile.
        data = document.getData();
        // The recoloured pictures were cut from the sheets as they were.
        canvas.variantPictures.forget();
    }
    if (changed.has(ChangeMask::records | ChangeMask::selection | ChangeMask::catalogue | ChangeMask::sheets |
                    ChangeMask::pivots | ChangeMask::variants)) {
        markDirty();
    }
    // A played animation follows the document: it stops when another animation, or none, is
    // chosen, and it is reloaded when the records change or when its copy no longer equals the
    // document's animation.
    if (animationPlayer && changed.has(ChangeMask::animations | ChangeMask::records)) {
        // Another animation chosen, or this one gone: the canvas goes back to the sprite. An edit
        // of it or of the poses plays on from the frame shown.
        if (document.getChosenAnimation() != playedAnimation) {
            stopPlaying();
        } else if (changed.has(ChangeMask::records) ||
                   document.getAnimations()[*playedAnimation] != *played) {
            // Reloads on the frame shown now, kept paused when the animation was not running.
            loadPlayed(animationPlayer->frameIndex(), !isRunning());
            markDirty();
        }
    }
}

void CanvasPanel::setData(DATAFILE* loaded, int sheet) {
    data = loaded;
    canvas.variantPictures.forget();
    sheets.setData(loaded, sheet);
}

void CanvasPanel::advance() {
    if (animationPlayer) {
        // exchange(0) takes the count and zeroes it in a single step, so a tick arriving in
        // between is kept for the next call rather than lost. The player drains the count before
        // the preview gets a turn.
        for (int ticks = previewTicks.exchange(0); ticks > 0; --ticks) {
            animationPlayer->tick();
        }
        // Marks the canvas dirty only when the frame shown has actually changed, not on every
        // tick.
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
    // The dialog's procedure is static; build stored the panel in the object's dp through
    // PlacedObject::make, and this recovers it.
    return static_cast<CanvasPanel*>(d->dp)->message(msg, d, c);
}

int CanvasPanel::message(int msg, DIALOG* d, int c) {
    switch (msg) {
    case MSG_DRAW: {
        if (sheetMode) {
            sheets.draw(gui_get_screen(), d->x, d->y);
            return D_O_K;
        }
        canvas.variant = document.shownVariant();
        const Selection& selection = document.getSelection();
        // `shownRevision` starts at the largest value, so the first draw always assembles. With no
        // sprite selected, an empty sprite with zero parts is drawn.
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
        // While previewing, the slot highlight is turned off by passing -1.
        Sprite& drawn = previewing ? preview.getSprite() : shown;
        // The preview moves part 1, which the pivot is not placed by.
        canvas.pivotMark =
            !previewing && selection.sprite ? document.pivotPlace(*selection.sprite) : std::nullopt;
        canvas.draw(gui_get_screen(), d->x, d->y, drawn, previewing ? -1 : selection.slot,
                    document.getCatalogue(), data, previewing);
        return D_O_K;
    }
    case MSG_WANTFOCUS:
        return D_WANTFOCUS;
    case MSG_CLICK:
        if (picking && !sheetMode) {
            // std::exchange clears the pick before it runs, so a pick serves one click only, and
            // `then` is free to set a new one.
            const auto then = std::exchange(picking, nullptr);
            const EditorDocument::Point point = canvas.toProgram(gui_mouse_x() - d->x, gui_mouse_y() - d->y);
            // Waits for the button to come up so that the same press does not go on to act as a
            // drag.
            while (gui_mouse_b() & 1) {
                rest(1);
            }
            then(document.colourAt(point));
            return D_O_K;
        }
        if (sheetMode) {
            sheets.drag(d);
        } else {
            dragOnCanvas(d);
        }
        return D_O_K;
    case MSG_WHEEL:
        // Towards the pointer: the pixel under it stays under it.
        if (sheetMode) {
            // A wheel turn away from the user (c > 0) zooms in by one step and a turn towards the
            // user zooms out, one step for each message.
            sheets.zoomAt(c > 0 ? 1 : -1, gui_mouse_x() - d->x, gui_mouse_y() - d->y);
        } else {
            canvas.zoomBy(c > 0 ? 1 : -1, gui_mouse_x() - d->x, gui_mouse_y() - d->y);
            markDirty();
        }
        return D_O_K;
    case MSG_CHAR: {
        // For MSG_CHAR the scancode sits in the high byte of `c`. With Shift held, each arrow
        // moves the part 10 program pixels instead of 1.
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
            // Keys other than the arrows go unused, so the dialog passes them on.
            return D_O_K;
        }
        if (sheetMode) {
            // Arrows scroll the sheet by a cell.
            sheets.scroll(dx / step, dy / step);
        } else {
            // The nudge runs through commit, so it becomes an edit of the document whose outcome
            // goes to the status line.
            events.show(document.commit(EditorDocument::Needs::slot,
                                        [this, dx, dy] { return document.spriteEdits().nudge(dx, dy); }));
        }
        return D_USED_CHAR;
    }
    default:
        return D_O_K;
    }
}

void CanvasPanel::dragOnCanvas(DIALOG* d) {
    // The preview and a played animation are both stopped, so that the drag acts on the selected
    // sprite as drawn.
    if (previewing) {
        togglePreview();
    }
    stopPlaying();
    events.show(pointer.press(gui_mouse_x() - d->x, gui_mouse_y() - d->y, shiftHeld()));
    // Drawn once right after the press, so the new selection shows before the pointer moves.
    object_message(d, MSG_DRAW, 0);
    while (gui_mouse_b() & 1) {
        // Redraws only when moveTo reports a change; rest(1) gives up the CPU between polls.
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
            "sheet " + std::to_string(sheets.shown()) +
            ": click a cell to point the chosen part at it, Ctrl+click a cell or drag over cells to make new "
            "parts (S: back)");
    } else {
        events.tell("sprite view");
    }
    markDirty();
}

void CanvasPanel::showSheet(int sheet) {
    if (!sheets.select(sheet)) {
        return;
    }
    if (!sheetMode) {
        toggleSheets();
    }
    events.tell(sheets.describe(sheet));
}

// In sheet mode the sheet panel resets its own view.
void CanvasPanel::resetView() {
    if (sheetMode) {
        sheets.resetView();
        return;
    }
    canvas.zoom = CanvasView::home().zoom;
    canvas.origin = CanvasView::home().origin;
    events.tell("zoom 1x: the sprite as the program shows it");
    markDirty();
}

void CanvasPanel::zoom(int steps) {
    if (sheetMode) {
        sheets.zoom(steps);
        return;
    }
    // Zooms about the canvas centre, since keys carry no pointer position.
    canvas.zoomBy(steps, CanvasView::width / 2, CanvasView::height / 2);
    events.tell("zoom " + std::to_string(canvas.zoom) + "x");
    markDirty();
}

void CanvasPanel::loadPlayed(int frame, bool paused) {
    // Every sprite is copied into a fresh list, so the player keeps working over a fixed copy
    // while the document is edited.
    playedSprites = std::make_unique<SpriteList>();
    for (const Sprite& sprite : document.getSprites()) {
        playedSprites->append(sprite);
    }
    played = std::make_unique<Animation>(document.getAnimations()[*playedAnimation]);
    // The player is built over the fresh copy of the animation, so `played` has to be made first.
    // Looping and pause are set before start.
    animationPlayer.emplace(*played);
    animationPlayer->setLooping(looping);
    if (paused) {
        animationPlayer->pause();
    }
    {
        // A frame's id that the list lacks would draw its lookup line and pause a second.
        const QuietLoads quiet;
        animationPlayer->start(*playedSprites);
    }
    // Moves to `frame` when the turn includes it; otherwise the player stays on the turn's first
    // frame, where start left it.
    showFrame(frame);
    // Recorded so that advance marks the canvas dirty only when the frame changes.
    playedFrame = animationPlayer->frameIndex();
}

bool CanvasPanel::showFrame(int frame) {
    // playOrder lists frame indices in the order the turn shows them. With the order {0, 1, 2, 1}
    // and frame 1, the first place is 1, so the player restarts and steps once.
    const std::vector<std::size_t> order = played->playOrder();
    // std::max keeps a negative frame from becoming a huge size_t in the cast; a negative frame is
    // rejected just below anyway.
    const auto place = std::find(order.begin(), order.end(), static_cast<std::size_t>(std::max(frame, 0)));
    if (frame < 0 || place == order.end()) {
        return false;
    }
    {
        const QuietLoads quiet;
        animationPlayer->start(*playedSprites);
    }
    animationPlayer->step(static_cast<int>(place - order.begin()));
    return true;
}

bool CanvasPanel::startPlaying() {
    const std::optional<std::size_t> chosen = document.getChosenAnimation();
    if (!chosen) {
        events.tell("choose an animation in the timeline to play it");
        return false;
    }
    if (previewing) {
        togglePreview();
    }
    playedAnimation = chosen;
    // Begins paused on the chosen frame; togglePlay then resumes it.
    loadPlayed(document.getChosenFrame(), true);
    markDirty();
    return true;
}

void CanvasPanel::togglePlay() {
    if (isRunning()) {
        animationPlayer->pause();
        events.tell("animation paused: [ and ] step a frame, K goes on");
        return;
    }
    if (!animationPlayer && !startPlaying()) {
        return;
    }
    // With no frames the player stays loaded but paused, and only the message is given.
    if (played->frames.empty()) {
        events.tell("the animation has no frames to play");
        return;
    }
    // A turn that ended while not looping starts again from its beginning.
    if (animationPlayer->hasEnded()) {
        // A turn played once: Play starts it again.
        const QuietLoads quiet;
        animationPlayer->start(*playedSprites);
    }
    animationPlayer->resume();
    previewTicks.store(0);
    events.tell("playing " + played->name + " at its durations" + (looping ? "" : ", once") +
                (onionSkin ? ", onion skin on" : "") + " (K pauses)");
    markDirty();
}

void CanvasPanel::setLooping(bool value) {
    looping = value;
    if (animationPlayer) {
        animationPlayer->setLooping(value);
    }
}

void CanvasPanel::stopPlaying() {
    if (!animationPlayer) {
        return;
    }
    // The player goes first, ahead of the copies it was built over and started with.
    animationPlayer.reset();
    played.reset();
    playedSprites.reset();
    playedAnimation.reset();
    playedFrame = -1;
    events.tell("animation stopped");
    markDirty();
}

int CanvasPanel::stepPlaying(int by) {
    if (!animationPlayer && !startPlaying()) {
        return -1;
    }
    if (played->frames.empty()) {
        return -1;
    }
    // Stepping always pauses, so a running animation stops on the frame stepped to.
    animationPlayer->pause();
    animationPlayer->step(by);
    playedFrame = animationPlayer->frameIndex();
    markDirty();
    return playedFrame;
}

void CanvasPanel::seekPlaying(int frame) {
    if (animationPlayer && showFrame(frame)) {
        playedFrame = animationPlayer->frameIndex();
        markDirty();
    }
}

int CanvasPanel::playingFrame() const {
    // An empty animation reports -1 even while the player exists.
    return animationPlayer && !played->frames.empty() ? animationPlayer->frameIndex() : -1;
}

void CanvasPanel::drawPlaying(DIALOG* d) {
    // Assembles a copy of the record, leaving the player's sprite untouched.
    const auto assembled = [this](const Sprite& record) {
        Sprite sprite;
        sprite = record;
        document.assemble(sprite);
        return sprite;
    };
    Sprite shownSprite = assembled(animationPlayer->shown());
    // The frames are other sprites than the selected one, whose pivot the mark is.
    canvas.pivotMark = std::nullopt;
    const Sprite* before = nullptr;
    if (onionSkin && played->frames.size() > 1) {
        // The frame the turn showed last, which in reverse or ping-pong is not the one before in
        // the list.
        before = animationPlayer->spriteOf(static_cast<std::size_t>(animationPlayer->previousFrameIndex()));
    }
    if (before == nullptr) {
        canvas.draw(gui_get_screen(), d->x, d->y, shownSprite, -1, document.getCatalogue(), data);
        return;
    }
    // Three canvases of their own: the frame shown, the frame before and the screen alone. Where
    // the frame shown leaves the screen bare and the frame before does not, the earlier pose shows
    // faintly, under the current one; by hand, since the library's blenders mix whole pictures.
    Sprite earlier = assembled(*before);
    Sprite empty;
    empty.setPartCount(0);
    // If any of the three bitmaps cannot be made, the frame is drawn without the onion skin.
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
            // Skips each pixel that the current frame covers, and each one where the earlier frame
            // shows only background as well.
            if (getpixel(shownFrame.get(), x, y) != ground || then == ground) {
                continue;
            }
            // Mixes 35 per cent of the earlier frame's colour with 65 per cent of the background,
            // one channel at a time. For an earlier red of 200 over a background red of 100, the
            // result is (200*35 + 100*65)/100 = 135.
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
    // The preview needs a selected sprite to start, but it can be stopped at any time.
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
        // Warns when the catalogue has both parts and they differ in width or height.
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

} // namespace partsprite
