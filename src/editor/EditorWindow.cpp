/*
 * The editor's main window: one Allegro dialog array is built from the menu bar, the panels placed
 * by the rows of EditorLayout, their action buttons and the shortcut objects, and a dialog player
 * runs it until `quitting` is set. Every step that may change the document is followed by sync,
 * which takes the panels' pending choices and the document's change mask and hands that mask to
 * each panel's refresh and then to the menus' greying. The close button and regaining the focus
 * only set atomic flags from library callbacks; the run loop clears them and asks its questions
 * there. Modal boxes such as showLines and the animations and variants boxes run their own
 * dialogs, then resync the window.
 */
#include "editor/EditorWindow.h"

#include "editor/AnimationsPanel.h"
#include "editor/EditorLayout.h"
#include "editor/EditorMenus.h"
#include "editor/NoPartChosen.h"
#include "editor/PanelBuild.h"
#include "editor/PlacedObject.h"

#include "app/FrameLimit.h"
#include "data/SpritePartList.h"
#include "editor/PanelEdits.h"
#include "editor/PictureSelector.h"
#include "folder/DataFolderMaker.h"
#include "folder/FindingReport.h"
#include "platform/DatafileEntries.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace partsprite {

namespace {

// The library's list and menu callbacks carry no context of their own; there is one window.
EditorWindow* current = nullptr;

// Set by the close-button callback and cleared by the run loop with exchange, so one press asks to
// quit once; atomic because the callback need not run on the loop's thread.
std::atomic<bool> closePressed{false};

// Only records the press: the quit question needs a dialog, so run asks it on its next pass.
void closeButtonPressed() {
    closePressed.store(true);
}

// Same handshake as closePressed, for the window regaining the focus; run turns it into
// offerReload.
std::atomic<bool> switchedIn{false};

// The window got the focus back: another program may have changed the files meanwhile.
void windowSwitchedIn() {
    switchedIn.store(true);
}

// Dialog objects with no data keep dp null.
DIALOG object(int (*proc)(int, DIALOG*, int), int x, int y, int w, int h, void* dp = nullptr) {
    return PlacedObject::make(proc, x, y, w, h, dp);
}

} // namespace

// baseName names the window: the folder of the sprite list, or the working directory when that
// path has no folder part (for "sprits.txt" alone parent_path is empty). The gui colours are set
// before build because build hands them to set_dialog_color.
EditorWindow::EditorWindow(EditorDocument& edited, DATAFILE* sheets) : document(edited), data(sheets) {
    current = this;
    const std::filesystem::path folder = std::filesystem::path(document.getFiles().sprites).parent_path();
    baseName = folder.empty() ? std::filesystem::current_path().string() : folder.string();
    gui_fg_color = makecol(230, 230, 230);
    gui_mg_color = makecol(120, 120, 130);
    gui_bg_color = makecol(52, 52, 64);
    build();
    set_close_button_callback(closeButtonPressed);
    // The editor keeps running behind other windows, and hears when it is in front again.
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_IN, windowSwitchedIn);
    setStatus("Click a part to select it. Drag: it and the parts after it. Shift+drag: it alone. "
              "Arrows nudge (Shift: 10).");
}

// Removes the two hooks the constructor installed and clears `current`, so nothing reaches the
// window once it is gone.
EditorWindow::~EditorWindow() {
    set_close_button_callback(nullptr);
    remove_display_switch_callback(windowSwitchedIn);
    current = nullptr;
}

// Appends only; the player is given dialog.data(), so objects are added during build, before run
// starts the player.
void EditorWindow::addObject(DIALOG d) {
    dialog.push_back(d);
}

// True only when both a sprite is selected and a palette part is chosen.
bool EditorWindow::hasSpriteAndPart() const {
    return document.getSelection().sprite.has_value() && panels.palette.chosen().has_value();
}

void EditorWindow::showWhole(const std::string& text) {
    setStatus(text);
    // What the status line's two rows cannot hold is shown in a box, so that it can be read whole.
    if (!panels.status.holds(text)) {
        showLines("Finding", {text}, {"OK"});
    }
}

// Object order is fixed: the clear object is index 0, the menu index 1, then the panels row by
// row, the shortcuts, a yield object and the terminator. Clearing first lets build run again on
// the same vector.
void EditorWindow::build() {
    dialog.clear();
    dialog.reserve(96);
    // Paints the window's background; its colour is set at the end, after set_dialog_color has
    // overwritten every object's colours.
    addObject(object(d_clear_proc, 0, 0, 0, 0));
    addObject(object(d_menu_proc, 0, 0, 0, 0, menus.bar()));
    // Panels make their buttons through the menus, so each button is tied to an action row and
    // greyed with it by menus.update.
    PanelBuild into{dialog, [this](int x, int y, int w, const char* text, const std::string& action) {
                        return menus.addButton(dialog, x, y, w, text, action);
                    }};
    for (const EditorLayout::Row& row : EditorLayout::rows()) {
        row.panel(panels).build(into, row.area);
    }
    // Index of the canvas object, given to init_dialog in run as the object that starts with the
    // focus.
    canvasObject = panels.canvas.canvasObject();
    // Shortcuts that work wherever the focus is; the focused field gets printable keys first.
    menus.addShortcuts(dialog);
    // Lets the player give up the processor on each pass instead of spinning.
    addObject(object(d_yield_proc, 0, 0, 0, 0));
    // The zeroed object ends the array for the library; the redraw loops stop before it.
    addObject(DIALOG{});
    set_dialog_color(dialog.data(), gui_fg_color, gui_bg_color);
    dialog[0].bg = makecol(36, 36, 44);
}

// Forgetting chosenStatus keeps this message from being replaced by the followed status on the
// next refresh.
void EditorWindow::setStatus(std::string text) {
    panels.status.set(std::move(text));
    chosenStatus.forget();
}

// An outcome with no message leaves the status line as it was.
void EditorWindow::show(const EditorDocument::Outcome& outcome) {
    if (!outcome.message.empty()) {
        setStatus(outcome.message);
    }
}

// Calls set_window_title only when the modified state differs from the last title or no title was
// set yet; newDataFolder clears titleSet to force the new folder name in. Example:
// "partsprite-edit - /home/x/data *" while edits are unsaved.
void EditorWindow::updateTitle() {
    const bool modified = document.isModified();
    if (titleSet && modified == titleModified) {
        return;
    }
    titleSet = true;
    titleModified = modified;
    const std::string title = "partsprite-edit - " + baseName + (modified ? " *" : "");
    set_window_title(title.c_str());
}

// Choices in the lists are taken before the document's changes, since taking them may itself
// change the document; a used-by choice turns the canvas back from the sheet view to the figure.
void EditorWindow::sync() {
    panels.spriteList.takeChoice();
    if (const std::optional<std::string> chosen = panels.findings.takeChoice()) {
        showWhole(*chosen);
    }
    if (panels.usedBy.takeChoice() && panels.canvas.showsSheet()) {
        panels.canvas.toggleSheets();
    }
    refresh(document.takeChanges());
}

// An empty mask returns at once, so calling this after every pass costs nothing when nothing
// changed; the menus are greyed last, after every panel has refreshed.
void EditorWindow::refresh(ChangeMask changed) {
    if (changed.bits == 0) {
        return;
    }
    if (const std::optional<std::string> words = chosenStatus.follow(document, changed)) {
        // Set past setStatus, which would stop the following.
        panels.status.set(*words);
    }
    for (const EditorLayout::Row& row : EditorLayout::rows()) {
        row.panel(panels).refresh(changed);
    }
    if (changed.has(ChangeMask::variants)) {
        const Variant* shown = document.shownVariant();
        // An empty name when no variant is shown.
        panels.status.showVariant(shown != nullptr ? shown->name : std::string());
    }
    if (changed.has(ChangeMask::sheets)) {
        // The views draw from the datafile that the document made anew from its entries.
        data = document.getData();
        panels.palette.setData(data);
    }
    if (changed.has(ChangeMask::saved)) {
        updateTitle();
    }
    menus.update(dialog);
}

// A null clip means nothing could be copied without a selected sprite. The clip holds either a
// whole sprite or a run of slots. No document change is taken here, so menus.update is called
// directly for actions that depend on the clip.
void EditorWindow::copySelection() {
    clip = document.spriteEdits().copy();
    if (!clip) {
        show(*document.refusedWithout(EditorDocument::Needs::sprite));
    } else if (clip->sprite) {
        setStatus("sprite " + std::to_string(clip->sprite->getId()) +
                  " copied: Ctrl+V adds it as a new sprite");
    } else {
        setStatus(std::to_string(clip->slots.size()) +
                  (clip->slots.size() == 1 ? " slot copied" : " slots copied (the slot and those after it)") +
                  ": Ctrl+V puts them after the selected slot");
    }
    menus.update(dialog);
}

// The clip is passed by reference to paste; an empty clip is reported instead of committed.
void EditorWindow::pasteClip() {
    if (!clip) {
        setStatus("copy a slot or a sprite first");
        return;
    }
    show(document.commit(document.spriteEdits().paste(*clip)));
}

// The palette index is turned into a part id before the commit, and the lambda captures that id;
// the commit runs it only when a sprite is selected.
void EditorWindow::addChosenPart() {
    if (!panels.palette.chosen()) {
        setStatus(noPartChosen(document));
        return;
    }
    const std::int32_t id = document.getParts()[*panels.palette.chosen()].getId();
    show(document.commit(EditorDocument::Needs::sprite,
                         [this, id] { return document.spriteEdits().addSlot(id); }));
}

// As addChosenPart, but the part id replaces the selected slot's part, so a slot must be selected.
void EditorWindow::useChosenPart() {
    if (!panels.palette.chosen()) {
        setStatus(noPartChosen(document));
        return;
    }
    const std::int32_t id = document.getParts()[*panels.palette.chosen()].getId();
    show(document.commit(EditorDocument::Needs::slot,
                         [this, id] { return document.spriteEdits().setPartId(id); }));
}

// The document reports whether there was a step to undo.
void EditorWindow::undo() {
    if (!document.undo()) {
        setStatus("nothing to undo");
    }
}

void EditorWindow::redo() {
    if (!document.redo()) {
        setStatus("nothing to redo");
    }
}

// Playback stops so the canvas does not advance under the modal box; afterwards sync takes the
// box's edits and markDirty redraws the canvas the box covered. A play result starts playback once
// the box is closed.
void EditorWindow::openAnimations() {
    panels.canvas.stopPlaying();
    AnimationsPanel panel(document);
    const AnimationsPanel::Result result = panel.run(
        panels.canvas.onionSkinOption(), [this](const EditorDocument::Outcome& outcome) { show(outcome); },
        [this] { redrawChanged(); });
    sync();
    panels.canvas.markDirty();
    if (result == AnimationsPanel::Result::play) {
        panels.canvas.togglePlay();
    }
}

// A pick result closes the box and puts the canvas in colour-picking mode; the canvas's callback
// reopens this box with the picked colour, or nullopt when no part draws that pixel. The lambda
// asked by the box reads the palette's chosen part at that moment, not when the box opened.
void EditorWindow::openVariants(std::optional<RgbColour> picked) {
    panels.canvas.stopPlaying();
    const VariantsPanel::Result result = variantsBox.run(
        picked,
        [this]() -> std::optional<std::int32_t> {
            const std::optional<std::size_t> part = panels.palette.chosen();
            return part ? std::optional<std::int32_t>(document.getParts()[*part].getId()) : std::nullopt;
        },
        [this](const EditorDocument::Outcome& outcome) { show(outcome); }, [this] { redrawChanged(); });
    sync();
    panels.canvas.markDirty();
    if (result == VariantsPanel::Result::pick) {
        setStatus("click a pixel of a part on the canvas: its colour goes to the Variants box");
        panels.canvas.pickColour([this](std::optional<RgbColour> colour) {
            if (!colour) {
                setStatus("no part draws a pixel there: the Variants box has no colour picked");
            }
            openVariants(colour);
        });
    }
}

// The status explains the case where no variant is chosen, since toggling then has nothing to
// show.
void EditorWindow::toggleVariantShown() {
    const VariantChoice& choice = document.getVariantChoice();
    document.showVariant(!choice.shown);
    if (!choice.variant) {
        setStatus("no variant is chosen: V opens the Variants box to choose one");
    } else if (choice.shown) {
        setStatus("showing variant " + document.getVariants()[*choice.variant].name);
    } else {
        setStatus("showing the plain figure, not variant " + document.getVariants()[*choice.variant].name);
    }
}

// The selector starts in the working directory, with a trailing separator so it opens inside it,
// and writes the chosen path back into the 4096-byte buffer; a zero return means the user
// cancelled.
std::optional<std::string> EditorWindow::choosePicture(const char* what) {
    std::array<char, 4096> path{};
    const std::string start = (std::filesystem::current_path() / "").string();
    std::snprintf(path.data(), path.size(), "%s", start.c_str());
    const std::string extensions = pictureSelectorExtensions();
    if (file_select_ex(what, path.data(), extensions.c_str(), static_cast<int>(path.size()), 480, 320) == 0) {
        setStatus("no picture chosen");
        return std::nullopt;
    }
    return std::string(path.data());
}

// Refresh runs before the canvas is given the datafile, because refresh replaces `data` with the
// document's new one when sheets changed; showAfter is passed on to the canvas.
void EditorWindow::editSheets(const std::string& underWay,
                              const std::function<EditorDocument::Outcome()>& edit, int showAfter) {
    // Reading, converting and loading a large picture takes a moment: the status line says so and
    // is drawn before the work starts, so that the window never looks hung.
    setStatus(underWay);
    panels.status.drawNow();
    const EditorDocument::Outcome outcome = edit();
    refresh(document.takeChanges());
    if (outcome.changed) {
        panels.canvas.setData(data, showAfter);
    }
    show(outcome);
}

void EditorWindow::newDataFolder() {
    // The library's file selector takes a typed name as well as a chosen one; the folder is made
    // only where nothing can be overwritten, as partsprite-tool new makes it.
    std::array<char, 4096> path{};
    const std::string start = (std::filesystem::current_path() / "").string();
    std::snprintf(path.data(), path.size(), "%s", start.c_str());
    if (file_select_ex("New data folder: a new or empty folder", path.data(), nullptr,
                       static_cast<int>(path.size()), 480, 320) == 0) {
        setStatus("no data folder made");
        return;
    }
    std::string folder = path.data();
    // Trailing slashes are dropped so the folder names one path: "/tmp/new/" becomes "/tmp/new",
    // while "/" alone stays.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    std::string error;
    if (DataFolderMaker::make(folder, "", error) != 0) {
        showLines("No data folder made", {error}, {"OK"});
        setStatus("no data folder made");
        return;
    }
    // The folder is already made at this point; only the switch to it is refused.
    if (document.isModified()) {
        // Switching would drop edits that the files do not hold; the user saves or undoes them first.
        setStatus("made " + folder + "; the window stays on " + baseName +
                  " as its edits are not saved: save them, then open " + folder + " with partsprite-edit");
        return;
    }
    // A folder whose datafile fails to load leaves the window's document untouched.
    EditorDocument opened(DataFiles::inFolder(folder));
    if (!opened.loadData()) {
        setStatus("made " + folder + ", but its data.dat does not load: open it with partsprite-edit " +
                  folder);
        return;
    }
    // Everything tied to the old folder is replaced: the datafile, the name, the title, the views'
    // sheets, and the clip, so nothing copied there is pasted here.
    document = std::move(opened);
    data = document.getData();
    baseName = folder;
    titleSet = false;
    panels.canvas.setData(data, 1);
    panels.palette.setData(data);
    clip.reset();
    refresh(document.takeChanges());
    setStatus("made " + folder + " and opened it: Sheets > Add picture as a sheet brings in the first sheet");
}

// Saving asks up to two questions in order: outside changes first (Overwrite, Reload or Cancel,
// where escape counts as Cancel), then text the program reads differently. Only an Overwrite
// answer lets document.save overwrite the outside change; an outcome that did not change anything
// is a failure.
void EditorWindow::save() {
    bool overwrite = false;
    if (const std::vector<std::string> changed = document.changedOnDisk(); !changed.empty()) {
        const int answer =
            showLines("Another program changed these files since they were opened or saved:", changed,
                      {"Overwrite", "Reload", "Cancel"});
        if (answer == 1) {
            reload();
            return;
        }
        if (answer != 0) {
            setStatus("not saved");
            return;
        }
        overwrite = true;
    }
    const std::vector<std::string> losses = document.unconfirmedLosses();
    if (!losses.empty() &&
        showLines("The program reads these files differently from their text. Saving writes what it reads:",
                  losses, {"Save anyway", "Cancel"}) != 0) {
        setStatus("not saved");
        return;
    }
    const EditorDocument::Outcome outcome = document.save(overwrite);
    if (!outcome.changed) {
        showLines("Saving failed", {outcome.message}, {"OK"});
        setStatus("not saved: " + outcome.message);
        return;
    }
    setStatus(outcome.message);
}

void EditorWindow::reload() {
    document.reload();
    setStatus("reloaded " + baseName + " as it is on disk");
}

// No question means nothing changed outside since the last answer. Keeping records the change so
// it is not offered again.
void EditorWindow::offerReload() {
    const std::optional<ReloadOffer::Question> question = reloadOffer.question(document);
    if (!question) {
        return;
    }
    if (showLines(question->text, question->files, {"Reload", "Keep"}) == 0) {
        reload();
    } else {
        // Asked once per outside change; a save still asks before overwriting it.
        reloadOffer.keep();
        setStatus("kept the files as the editor has them; saving asks before overwriting the outside change");
    }
}

// alert3 returns 1, 2 or 3 for its buttons. After Save the window quits only if no edits remain
// unsaved, so a failed or declined save keeps it open; Cancel leaves quitting false.
void EditorWindow::requestQuit() {
    if (!document.isModified()) {
        quitting = true;
        return;
    }
    const int choice = alert3("There are unsaved edits.", "Save them before quitting?", nullptr, "&Save",
                              "&Discard", "&Cancel", 's', 'd', 'c');
    if (choice == 1) {
        save();
        quitting = !document.isModified();
    } else if (choice == 2) {
        quitting = true;
    }
}

// Builds a centred 760x420 popup: a shadow box, the title, a text box with the lines separated by
// blank lines, then the buttons right-aligned, button i of n at x + w - (n - i) * 130. Example:
// with three buttons the first starts 390 pixels left of the right edge. Returns the chosen
// button's position in `buttons`.
int EditorWindow::showLines(const std::string& title, const std::vector<std::string>& lines,
                            const std::vector<std::string>& buttons) {
    std::string body;
    for (const std::string& line : lines) {
        body += line + "\n\n";
    }
    const int w = 760;
    const int h = 420;
    const int x = (SCREEN_W - w) / 2;
    const int y = (SCREEN_H - h) / 2;
    std::vector<DIALOG> box;
    box.push_back(object(d_shadow_box_proc, x, y, w, h));
    // The title and body strings outlive the popup, which ends before this function returns.
    box.push_back(object(d_text_proc, x + 10, y + 10, w - 20, 8, const_cast<char*>(title.c_str())));
    box.push_back(object(d_textbox_proc, x + 10, y + 26, w - 20, h - 66, body.data()));
    const int buttonW = 120;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        DIALOG button = object(d_button_proc, x + w - static_cast<int>(buttons.size() - i) * (buttonW + 10),
                               y + h - 30, buttonW, 20, const_cast<char*>(buttons[i].c_str()));
        button.flags = D_EXIT;
        box.push_back(button);
    }
    box.push_back(DIALOG{});
    set_dialog_color(box.data(), gui_fg_color, gui_bg_color);
    // Objects 0 to 2 are the box, title and text, so the first button is object 3.
    const int firstButton = 3;
    const int chosen = popup_dialog(box.data(), firstButton);
    // popup_dialog returns the closing object's index, or -1 on escape, which maps to the last
    // button: object 4 gives 1, escape with three buttons gives 2.
    return chosen >= firstButton ? chosen - firstButton : static_cast<int>(buttons.size()) - 1;
}

// Draws every object but the terminator, after sync has refreshed them.
void EditorWindow::redrawAll() {
    sync();
    for (std::size_t i = 0; i + 1 < dialog.size(); ++i) {
        object_message(&dialog[i], MSG_DRAW, 0);
    }
}

// Draws only the objects marked dirty, clearing the mark first; the modal boxes call this so the
// window behind them stays current.
void EditorWindow::redrawChanged() {
    sync();
    for (std::size_t i = 0; i + 1 < dialog.size(); ++i) {
        if ((dialog[i].flags & D_DIRTY) != 0) {
            dialog[i].flags &= ~D_DIRTY;
            object_message(&dialog[i], MSG_DRAW, 0);
        }
    }
}

void EditorWindow::run() {
    sync();
    // The canvas starts with the focus.
    DIALOG_PLAYER* player = init_dialog(dialog.data(), static_cast<int>(canvasObject));
    // Each pass draws what changed, after `init_dialog` drew the whole window.
    const std::uint64_t passLimit = FrameLimit::fromEnvironment();
    std::uint64_t passes = 0;
    while (!quitting) {
        if (!update_dialog(player)) {
            // Only a standard object can end the player (a double click in a list, say); the window
            // stays until the user quits.
            shutdown_dialog(player);
            player = init_dialog(dialog.data(), static_cast<int>(canvasObject));
        }
        if (closePressed.exchange(false)) {
            requestQuit();
        }
        if (switchedIn.exchange(false)) {
            offerReload();
        }
        // The findings follow every edit once the edits pause: a check of 10 000 parts and sprites
        // takes about a tenth of a second, too long for every step of a held arrow key.
        if (document.areFindingsStale()) {
            const auto now = std::chrono::steady_clock::now();
            if (!findingsWait) {
                findingsWait = now;
            } else if (now - *findingsWait >= std::chrono::milliseconds(300)) {
                findingsWait.reset();
                document.refreshFindings();
            }
        } else {
            findingsWait.reset();
        }
        // The canvas and timeline advance their animation, then sync takes whatever this pass
        // changed.
        panels.canvas.advance();
        panels.timeline.advance();
        sync();
        if (passLimit != 0 && ++passes >= passLimit) {
            quitting = true;
        }
    }
    shutdown_dialog(player);
}

} // namespace partsprite
