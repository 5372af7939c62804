/*
 * Builds and runs the timeline: an animation chooser, play buttons, a direction chooser, a
 * scrolling strip of frame thumbnails, frame buttons with a ticks field, a state row and a list of
 * sprites to add. Edits go through the document's animationEdits and commit, with the outcome
 * passed to events. Choosing an animation or frame goes straight to the document, and refresh then
 * updates the strip, captions and ticks field. Three static dialog procedures reach the panel
 * through dp3. The shown members remember what was last displayed, so refresh and advance act only
 * on changes.
 */
#include "editor/TimelinePanel.h"

#include "editor/ShiftHeld.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace partsprite {

namespace {

// Eight thumbnails side by side; the sprites to pick stand on the right.
constexpr int stripWidth = 8 * TimelineStrip::pitch;
// Tall enough for the thumbnail (2 to 47), the ticks text at 51 and the three-pixel playing bar at
// 59 to 61.
constexpr int stripHeight = 62;
constexpr int thumbTop = 2;
constexpr int ticksTop = thumbTop + SpriteThumbnails::size + 3;
// The ticks the field holds after each build, used for new frames until the user types others.
constexpr std::int64_t defaultTicks = 10;

bool ctrlHeld() {
    // Both the shift flags and the key states are checked, so Ctrl counts whichever way it is
    // reported.
    return (key_shifts & KB_CTRL_FLAG) != 0 || key[KEY_LCONTROL] || key[KEY_RCONTROL];
}

} // namespace

TimelinePanel::TimelinePanel(EditorDocument& edited, CanvasPanel& shownOn, PanelEvents told)
    : document(edited), canvas(shownOn), events(std::move(told)), strip(stripWidth),
      ticks(std::make_unique<TypedField>([this] { setTicks(); }, false)) {}

void TimelinePanel::build(PanelBuild& into, const PanelArea& area) {
    const int x = area.x;
    const int y = area.y;
    PlacedObject::addText(into.dialog, x, y + 4, "Timeline");
    // Both choosers are buttons that close the dialog when pressed; d2 tells chooserProc which
    // menu to open (0 animations, 1 directions), and dp3 carries the panel.
    const auto chooser = [this](int at, int w, int menu) {
        DIALOG d = PlacedObject::make(chooserProc, at, 0, w, 16, const_cast<char*>(""));
        d.d2 = menu;
        d.dp3 = this;
        d.flags = D_EXIT;
        return d;
    };
    DIALOG animations = chooser(x + 72, 150, 0);
    animations.y = y;
    animationButton.place(into.dialog, animations);
    into.button(x + 226, y, 80, "Play/pause", "&Play or pause");
    into.button(x + 310, y, 24, "|<", "Step &back");
    into.button(x + 338, y, 24, ">|", "Step &forward");
    into.button(x + 366, y, 48, "Loop", "&Loop");
    into.button(x + 418, y, 52, "Onion", "&Onion skin");
    DIALOG directions = chooser(x + 474, area.w - 474, 1);
    directions.y = y;
    directionButton.place(into.dialog, directions);

    // The scroll buttons carry their direction in d1, -1 back and 1 on, which scrollProc
    // multiplies by the frames shown.
    DIALOG back = PlacedObject::make(scrollProc, x, y + 20, 12, stripHeight, const_cast<char*>("<"));
    back.d1 = -1;
    back.dp3 = this;
    back.flags = D_EXIT;
    PlacedObject::add(into.dialog, back);
    DIALOG shown = PlacedObject::make(stripProc, x + 14, y + 20, stripWidth, stripHeight);
    shown.dp3 = this;
    stripObject.place(into.dialog, shown);
    DIALOG on =
        PlacedObject::make(scrollProc, x + 16 + stripWidth, y + 20, 12, stripHeight, const_cast<char*>(">"));
    on.d1 = 1;
    on.dp3 = this;
    on.flags = D_EXIT;
    PlacedObject::add(into.dialog, on);

    into.button(x, y + 86, 96, "Add selected", "Add sprite as fr&ame");
    into.button(x + 100, y + 86, 76, "Duplicate", "&Duplicate frame");
    into.button(x + 180, y + 86, 60, "Remove", "&Remove frame");
    PlacedObject::addText(into.dialog, x + 248, y + 90, "ticks");
    ticks->build(into.dialog, x + 292, y + 88, 40);
    ticks->put(std::to_string(defaultTicks));
    into.button(x + 340, y + 86, 76, "Set ticks", "Set ticks");
    state.build(into.dialog, x, y + 108, stripWidth + 28, 8);
    PlacedObject::addText(into.dialog, x, y + 122, "click, Shift/Ctrl+click: several, drag: move");
    PlacedObject::addText(into.dialog, x, y + 134, "K play  [ ] step  L loop  N onion  T add");

    // The picker starts past the strip and its forward button, which ends at stripWidth + 28,
    // leaving 8 pixels between them.
    const int pickX = x + stripWidth + 36;
    picker.build(into.dialog, pickX, y + 30, area.w - (pickX - x), 94, "Sprites to add");
    into.button(pickX, y + 128, area.w - (pickX - x), "Add picked", "Add picked sprite");
}

std::size_t TimelinePanel::frameCount() const {
    const std::optional<std::size_t> chosen = document.getChosenAnimation();
    // No animation chosen counts as no frames, which the drawing and the state text rely on.
    return chosen ? document.getAnimations()[*chosen].frames.size() : 0;
}

std::int32_t TimelinePanel::frameSprite(std::size_t frame) const {
    // frameSprite and frameTicks need an animation chosen and a frame below frameCount.
    return document.getAnimations()[*document.getChosenAnimation()].frames[frame].spriteId;
}

std::uint16_t TimelinePanel::frameTicks(std::size_t frame) const {
    return document.getAnimations()[*document.getChosenAnimation()].frames[frame].ticks;
}

void TimelinePanel::refresh(ChangeMask changed) {
    if (changed.has(ChangeMask::records | ChangeMask::catalogue | ChangeMask::sheets |
                    ChangeMask::variants)) {
        // The poses drawn in the thumbnails may have changed, or the variant they are drawn under.
        thumbnails.forget();
        // Only changed sheets drop the variant's recoloured pictures; other changes keep them.
        if (changed.has(ChangeMask::sheets)) {
            thumbnails.forgetVariant();
        }
        stripObject.markDirty();
    }
    if (changed.has(ChangeMask::records)) {
        picker.markDirty();
    }
    // Everything below depends only on the animations, the records and the selection.
    if (!changed.has(ChangeMask::animations | ChangeMask::records | ChangeMask::selection)) {
        return;
    }
    // Only when the last refresh showed no animation either, so one the user had chosen and then
    // unchosen is not chosen again.
    if (!document.getChosenAnimation() && !document.getAnimations().empty() && !shownAnimation) {
        // A folder's animations are there to be seen: the first is shown until another is picked.
        document.chooseAnimation(0);
    }
    const std::optional<std::size_t> animation = document.getChosenAnimation();
    const int frame = document.getChosenFrame();
    strip.setCount(frameCount());
    choice.follow(frameCount(), frame);
    // The strip scrolls and the ticks field is rewritten only when the animation or frame changed,
    // so a refresh for another reason keeps what the user is typing.
    if (animation != shownAnimation || frame != shownFrame) {
        if (frame >= 0) {
            strip.scrollToShow(static_cast<std::size_t>(frame));
        }
        // A false put means the field held typed ticks that were never set and are now replaced,
        // so the user is told.
        if (frame >= 0 && !ticks->put(std::to_string(frameTicks(static_cast<std::size_t>(frame))))) {
            events.tell(PanelEvents::typedValueLost);
        }
    }
    shownAnimation = animation;
    shownFrame = frame;
    animationText = animation ? document.getAnimations()[*animation].name + " (" +
                                    std::to_string(frameCount()) + " frames)"
                    : document.getAnimations().empty() ? "no animations: F"
                                                       : "choose one";
    // The word as the file spells it, which may be one no player knows (played forward).
    directionText = !animation ? "-"
                    : document.getAnimations()[*animation].hasKnownDirection()
                        ? document.getAnimations()[*animation].direction
                        : document.getAnimations()[*animation].direction + "?";
    if (animationButton.isPlaced()) {
        // dp is set again on every refresh because assigning the strings may move their
        // characters.
        animationButton.get().dp = animationText.data();
        animationButton.markDirty();
        directionButton.get().dp = directionText.data();
        directionButton.markDirty();
    }
    stripObject.markDirty();
    showState();
}

void TimelinePanel::advance() {
    const int playing = canvas.playingFrame();
    const bool running = canvas.isRunning();
    // Called repeatedly; does nothing unless the playing frame or the running state changed since
    // the last call.
    if (playing == shownPlaying && running == shownRunning) {
        return;
    }
    shownPlaying = playing;
    shownRunning = running;
    if (playing >= 0) {
        // While playing, the strip scrolls to keep the played frame in view.
        strip.scrollToShow(static_cast<std::size_t>(playing));
    }
    stripObject.markDirty();
    showState();
}

void TimelinePanel::showState() {
    if (!document.getChosenAnimation()) {
        state.set("no animation chosen: pick one above, or F makes one");
        return;
    }
    // With 12 frames, the third chosen along with one other, and frame 5 playing, this reads
    // "frame 3 of 12 (2 chosen), playing 5, loop".
    std::string text =
        frameCount() == 0 ? "no frames: add the selected sprite or one picked on the right"
        : shownFrame < 0  ? "no frame chosen"
                          : "frame " + std::to_string(shownFrame + 1) + " of " + std::to_string(frameCount());
    if (choice.frames().size() > 1) {
        text += " (" + std::to_string(choice.frames().size()) + " chosen)";
    }
    if (shownPlaying >= 0) {
        text += shownRunning ? ", playing " : ", paused on ";
        text += std::to_string(shownPlaying + 1);
    }
    text += canvas.isLooping() ? ", loop" : ", once";
    text += canvas.onionSkinOption() ? ", onion skin" : "";
    // With 12 frames and 8 visible from the start this adds "showing 1-8"; from frame 9 the end is
    // cut at frameCount, "showing 9-12".
    if (frameCount() > strip.visible()) {
        text += ", showing " + std::to_string(strip.firstShown() + 1) + "-" +
                std::to_string(std::min(frameCount(), strip.firstShown() + strip.visible()));
    }
    state.set(std::move(text));
}

std::optional<std::int64_t> TimelinePanel::typedTicks() {
    const std::optional<std::int64_t> typed = ticks->number();
    if (!typed) {
        // The user is told here, so callers only check the result.
        events.tell("the ticks are a number from 1 to 65535");
    }
    return typed;
}

void TimelinePanel::addSelected() {
    if (const std::optional<std::int64_t> typed = typedTicks()) {
        events.show(document.commit(document.animationEdits().addFrame(*typed)));
    }
}

void TimelinePanel::addPicked() {
    // Picker rows are record indexes, turned into the sprite's id for the frame.
    const std::optional<std::size_t> picked = picker.chosen();
    if (!picked) {
        events.tell("pick a sprite in the list beside the timeline first");
        return;
    }
    if (const std::optional<std::int64_t> typed = typedTicks()) {
        events.show(document.commit(
            document.animationEdits().addFrameOf(document.getSprites()[*picked].getId(), *typed)));
    }
}

void TimelinePanel::duplicateFrame() {
    events.show(document.commit(document.animationEdits().duplicateFrame()));
}

void TimelinePanel::removeFrame() {
    events.show(document.commit(document.animationEdits().removeFrame()));
}

void TimelinePanel::setTicks() {
    if (const std::optional<std::int64_t> typed = typedTicks()) {
        // Every chosen frame gets the ticks, not just the one shown.
        events.show(document.commit(document.animationEdits().setDurations(choice.frames(), *typed)));
    }
}

void TimelinePanel::step(int by) {
    const int frame = canvas.stepPlaying(by);
    // A negative result leaves the chosen frame as it is.
    if (frame >= 0) {
        document.chooseFrame(frame);
    }
}

void TimelinePanel::clickFrame(int frame, bool range, bool toggle) {
    // choice works out the new set of chosen frames from the click and the keys; the document's
    // chosen frame follows.
    choice.click(frame, range, toggle);
    if (choice.holds(frame)) {
        document.chooseFrame(frame);
    } else if (!choice.frames().empty()) {
        // Ctrl+click took the chosen frame away: another of those chosen takes its place.
        document.chooseFrame(*choice.frames().begin());
    }
    // The playing position follows whichever frame ended up chosen.
    canvas.seekPlaying(document.getChosenFrame());
    stripObject.markDirty();
    showState();
}

int TimelinePanel::chooserProc(int msg, DIALOG* d, int c) {
    auto& panel = *static_cast<TimelinePanel*>(d->dp3);
    // d_button_proc draws and handles the button; a press comes back with D_CLOSE set.
    const int result = d_button_proc(msg, d, c);
    if ((result & D_CLOSE) != 0) {
        if (d->d2 == 0) {
            panel.pickAnimation(d);
        } else {
            panel.pickDirection(d);
        }
        // D_CLOSE is taken out so that a press opens a menu instead of ending the dialog, and
        // D_REDRAW repaints over the menu.
        return (result & ~D_CLOSE) | D_REDRAW;
    }
    return result;
}

void TimelinePanel::pickDirection(const DIALOG* d) {
    if (!document.getChosenAnimation()) {
        events.tell("choose an animation first");
        return;
    }
    static constexpr AnimationDirection directions[] = {
        AnimationDirection::forward, AnimationDirection::reverse, AnimationDirection::pingPong};
    std::vector<MENU> items;
    for (const AnimationDirection direction : directions) {
        // The menu lists the directions in the array's order, so the picked index is an index into
        // directions.
        items.push_back(MENU{const_cast<char*>(directionWord(direction)), nullptr, nullptr, 0, nullptr});
    }
    // An entry with no text ends the menu for do_menu.
    items.push_back(MENU{nullptr, nullptr, nullptr, 0, nullptr});
    const int picked = do_menu(items.data(), d->x, d->y + d->h);
    if (picked >= 0) {
        setDirection(directions[picked]);
    }
}

void TimelinePanel::setDirection(AnimationDirection direction) {
    events.show(document.commit(document.animationEdits().setDirection(direction)));
}

void TimelinePanel::pickAnimation(const DIALOG* d) {
    const std::vector<Animation>& animations = document.getAnimations();
    if (animations.empty()) {
        events.tell("no animations yet: make one in the Animations box (F)");
        return;
    }
    // All names are copied before any pointer is taken, so the vector does not reallocate under
    // the menu's pointers while do_menu runs.
    std::vector<std::string> names;
    names.reserve(animations.size());
    for (const Animation& animation : animations) {
        names.push_back(animation.name);
    }
    std::vector<MENU> items;
    for (std::string& name : names) {
        items.push_back(MENU{name.data(), nullptr, nullptr, 0, nullptr});
    }
    items.push_back(MENU{nullptr, nullptr, nullptr, 0, nullptr});
    const int picked = do_menu(items.data(), d->x, d->y + d->h);
    if (picked >= 0) {
        document.chooseAnimation(static_cast<std::size_t>(picked));
        // A newly picked animation starts on its first frame when it has one.
        if (frameCount() > 0) {
            document.chooseFrame(0);
        }
    }
}

int TimelinePanel::scrollProc(int msg, DIALOG* d, int c) {
    auto& panel = *static_cast<TimelinePanel*>(d->dp3);
    const int result = d_button_proc(msg, d, c);
    if ((result & D_CLOSE) != 0) {
        // A press scrolls by as many frames as the strip shows.
        panel.strip.scrollBy(d->d1 * static_cast<int>(panel.strip.visible()));
        panel.stripObject.markDirty();
        panel.showState();
    }
    // The close flag is always cleared, so the scroll buttons never end the dialog.
    return result & ~D_CLOSE;
}

int TimelinePanel::stripProc(int msg, DIALOG* d, int c) {
    auto& panel = *static_cast<TimelinePanel*>(d->dp3);
    switch (msg) {
    case MSG_DRAW:
        panel.drawStrip(d);
        return D_O_K;
    case MSG_CLICK:
        panel.pressOnStrip(d);
        return D_O_K;
    case MSG_WHEEL:
        // One notch of the wheel scrolls a single frame, back for a positive value and on
        // otherwise.
        panel.strip.scrollBy(c > 0 ? -1 : 1);
        panel.stripObject.markDirty();
        panel.showState();
        return D_O_K;
    default:
        return D_O_K;
    }
}

void TimelinePanel::pressOnStrip(DIALOG* d) {
    // A press that hits no frame does nothing.
    const std::optional<std::size_t> pressed = strip.frameAt(gui_mouse_x() - d->x);
    if (!pressed) {
        return;
    }
    // The keys are read at the press, not at the release.
    const bool range = shiftHeld();
    const bool toggle = ctrlHeld();
    const int pressX = gui_mouse_x();
    bool dragging = false;
    dragFrom = *pressed;
    // The loop holds on to the mouse until the button is let go, drawing the strip itself since
    // the dialog does not redraw meanwhile.
    while (gui_mouse_b() & 1) {
        const int x = gui_mouse_x();
        // A few pixels of shake are still a click.
        dragging = dragging || std::abs(x - pressX) > 4;
        if (dragging) {
            // Past either end the strip scrolls on, a frame at a time, to reach frames not shown.
            if (x < d->x || x >= d->x + d->w) {
                strip.scrollBy(x < d->x ? -1 : 1);
                // The pause paces the scrolling past the ends, about one frame every 90
                // milliseconds.
                rest(90);
            }
            const std::optional<std::size_t> place = strip.placeAt(x - d->x);
            // Outside the strip it redraws on every turn, since the scrolling moves frames under a
            // drop place that may stay the same.
            if (place != dropAt || x < d->x || x >= d->x + d->w) {
                dropAt = place;
                stripObject.drawNow();
            }
        }
        rest(1);
    }
    const std::optional<std::size_t> to = dropAt;
    // dropAt is cleared before the commit so the next draw shows no marker.
    dropAt.reset();
    // A press that never moved more than 4 pixels is a click, handled with the keys read at the
    // press.
    if (!dragging) {
        clickFrame(static_cast<int>(*pressed), range, toggle);
        return;
    }
    stripObject.markDirty();
    // A drag released with no drop place moves nothing.
    if (to) {
        events.show(document.commit(
            document.animationEdits().moveFrameTo(static_cast<int>(*pressed), static_cast<int>(*to))));
    }
}

void TimelinePanel::drawStrip(DIALOG* d) {
    BITMAP* out = gui_get_screen();
    rectfill(out, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, makecol(36, 36, 44));
    const std::size_t frames = frameCount();
    if (frames == 0) {
        textout_ex(out, font, document.getChosenAnimation() ? "no frames yet" : "no animation chosen",
                   d->x + 8, d->y + d->h / 2 - 4, gui_mg_color, -1);
        return;
    }
    DATAFILE* data = document.getData();
    const std::size_t end = std::min(frames, strip.firstShown() + strip.visible());
    // Only the frames in view are drawn, from firstShown up to end.
    for (std::size_t frame = strip.firstShown(); frame < end; ++frame) {
        const int left = d->x + strip.leftOf(frame);
        const int top = d->y + thumbTop;
        // Thumbnails come from the cache, so most redraws cost one blit a frame.
        if (BITMAP* picture = thumbnails.of(document, data, frameSprite(frame))) {
            blit(picture, out, 0, 0, left, top, SpriteThumbnails::size, SpriteThumbnails::size);
        } else {
            // A frame whose id no sprite has: the program shows nothing new there.
            rectfill(out, left, top, left + SpriteThumbnails::size - 1, top + SpriteThumbnails::size - 1,
                     makecol(90, 30, 30));
            textout_centre_ex(out, font, "?", left + SpriteThumbnails::size / 2, top + 19, gui_fg_color, -1);
        }
        const int index = static_cast<int>(frame);
        const bool chosen = index == shownFrame;
        // The document's chosen frame gets a yellow double border, the other chosen frames a blue
        // one.
        if (chosen || choice.holds(index)) {
            const int colour = chosen ? makecol(255, 220, 60) : makecol(100, 170, 255);
            rect(out, left - 1, top - 1, left + SpriteThumbnails::size, top + SpriteThumbnails::size, colour);
            rect(out, left - 2, top - 2, left + SpriteThumbnails::size + 1, top + SpriteThumbnails::size + 1,
                 colour);
        }
        textout_centre_ex(out, font, std::to_string(frameTicks(frame)).c_str(),
                          left + SpriteThumbnails::size / 2, d->y + ticksTop, gui_fg_color, -1);
        // The frame being played carries a green bar along the strip's bottom.
        if (index == shownPlaying) {
            rectfill(out, left, d->y + d->h - 3, left + SpriteThumbnails::size - 1, d->y + d->h - 1,
                     makecol(80, 220, 120));
        }
    }
    if (dropAt) {
        // Where the frame will stand: before the frame under the pointer, or after it when the
        // frame comes from further left.
        const int at = d->x + strip.leftOf(*dropAt) + (*dropAt > dragFrom ? TimelineStrip::pitch : 0) - 2;
        rectfill(out, std::max(d->x, at - 1), d->y, std::max(d->x, at + 1), d->y + d->h - 1,
                 makecol(255, 140, 0));
    }
}

} // namespace partsprite
