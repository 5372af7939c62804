#include "editor/EditorWindow.h"

#include "editor/AnimationsPanel.h"
#include "editor/NoPartChosen.h"
#include "editor/PlacedObject.h"
#include "editor/ShiftHeld.h"

#include "data/SpritePartList.h"
#include "editor/PanelEdits.h"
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

std::atomic<bool> closePressed{false};

void closeButtonPressed() {
    closePressed.store(true);
}

std::atomic<bool> switchedIn{false};

// The window got the focus back: another program may have changed the files meanwhile.
void windowSwitchedIn() {
    switchedIn.store(true);
}

constexpr int rowHeight = 16;

DIALOG object(int (*proc)(int, DIALOG*, int), int x, int y, int w, int h, void* dp = nullptr) {
    return PlacedObject::make(proc, x, y, w, h, dp);
}

} // namespace

EditorWindow::EditorWindow(EditorDocument& edited, DATAFILE* sheets)
    : document(edited), data(sheets),
      palettePanel(document, data,
                   PalettePanel::Events{[this](std::size_t part) {
                                            setStatus(ChosenPartStatus::describe(document, part));
                                            chosenStatus.show(document, part);
                                        },
                                        [this] { addChosenPart(); },
                                        [this](const std::string& text) { setStatus(text); }}) {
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

EditorWindow::~EditorWindow() {
    set_close_button_callback(nullptr);
    remove_display_switch_callback(windowSwitchedIn);
    current = nullptr;
}

void EditorWindow::addObject(DIALOG d) {
    dialog.push_back(d);
}

std::size_t EditorWindow::addButton(int x, int y, int w, const char* text, const std::string& action) {
    const std::size_t row = actionRow(action);
    DIALOG d = object(actionButtonProc, x, y, w, rowHeight, const_cast<char*>(text));
    d.flags = D_EXIT;
    d.dp3 = &actionTable[row];
    addObject(d);
    actionButtons[row].push_back(dialog.size() - 1);
    return dialog.size() - 1;
}

std::size_t EditorWindow::actionRow(const std::string& label) const {
    for (std::size_t i = 0; i < actionTable.size(); ++i) {
        if (actionTable[i].label == label) {
            return i;
        }
    }
    // Only the window's own code names actions; a name not in the table is a slip of that code.
    std::abort();
}

void EditorWindow::makeActions() {
    using Menu = EditorAction::Menu;
    const auto hasSprite = [this] { return document.getSelection().sprite.has_value(); };
    const auto hasSlot = [this] { return document.getSelection().slot >= 0; };
    const auto hasPart = [this] { return document.getSelection().part.has_value(); };
    // A view option turned on or off, from the menu or its key alike.
    const auto flip = [this](bool CanvasView::*option) {
        return [this, option] { canvasPanel.flip(option); };
    };
    const auto edit = [this](EditorDocument::Outcome (EditorDocument::*operation)()) {
        return [this, operation] { show((document.*operation)()); };
    };
    actionTable = {
        {"&Save", Menu::file, "Ctrl+S", {19}, 0, {}, [this] { save(); }},
        {"&New data folder...", Menu::file, "", {}, 0, {}, [this] { newDataFolder(); }},
        {"&Quit", Menu::file, "Esc", {}, KEY_ESC, {}, [this] { requestQuit(); }},
        {"&Undo",
         Menu::edit,
         "Ctrl+Z",
         {26},
         0,
         [this] { return document.canUndo(); },
         [this] {
             if (shiftHeld()) {
                 redo();
             } else {
                 undo();
             }
         }},
        {"&Redo", Menu::edit, "Ctrl+Y", {25}, 0, [this] { return document.canRedo(); }, [this] { redo(); }},
        {"&Copy", Menu::edit, "Ctrl+C", {3}, 0, hasSprite, [this] { copySelection(); }},
        {"&Paste",
         Menu::edit,
         "Ctrl+V",
         {22},
         0,
         [this] { return clip.has_value(); },
         [this] { pasteClip(); }},
        {"&New sprite", Menu::sprite, "", {}, 0, {}, edit(&EditorDocument::newSprite)},
        {"&Duplicate sprite", Menu::sprite, "", {}, 0, hasSprite, edit(&EditorDocument::duplicateSprite)},
        {"De&lete sprite",
         Menu::sprite,
         "",
         {},
         0,
         hasSprite,
         [this] {
             // Frames that show the sprite go with it only when the user says so.
             EditorDocument::Outcome outcome = document.deleteSprite();
             if (!outcome.changed && document.getSelection().sprite) {
                 const std::int32_t id = document.getSprites()[*document.getSelection().sprite].getId();
                 if (!document.animationsUsing(id).empty() &&
                     alert(outcome.message.c_str(), "Delete the sprite and remove those frames?", nullptr,
                           "&Delete", "&Keep", 'd', 'k') == 1) {
                     outcome = document.deleteSprite(true);
                 }
             }
             show(outcome);
         }},
        {"Apply &header", Menu::none, "", {}, 0, hasSprite, [this] { slotFieldsPanel.applyHeader(); }},
        {"Add &part",
         Menu::sprite,
         "A",
         {'a'},
         0,
         [this] { return hasSpriteAndPart(); },
         [this] { addChosenPart(); }},
        {"&Use part here",
         Menu::none,
         "",
         {},
         0,
         [this] { return hasSpriteAndPart() && document.getSelection().slot >= 0; },
         [this] { useChosenPart(); }},
        {"Apply &slot", Menu::none, "", {}, 0, hasSlot, [this] { slotFieldsPanel.applySlot(); }},
        {"&Remove slot", Menu::sprite, "Del", {}, KEY_DEL, hasSlot, edit(&EditorDocument::removeSlot)},
        {"Slot &up", Menu::sprite, "PgUp", {}, KEY_PGUP, hasSlot, [this] { show(document.moveSlot(true)); }},
        {"Slot do&wn",
         Menu::sprite,
         "PgDn",
         {},
         KEY_PGDN,
         hasSlot,
         [this] { show(document.moveSlot(false)); }},
        {"Apply p&art", Menu::none, "", {}, 0, hasPart, [this] { partFieldsPanel.applyPart(); }},
        {"Delete pa&rt", Menu::none, "", {}, 0, hasPart, [this] { partFieldsPanel.deleteChosen(); }},
        {"Zoom &in", Menu::view, "+", {'+', '='}, 0, {}, [this] { canvasPanel.zoom(1); }},
        {"Zoom &out", Menu::view, "-", {'-'}, 0, {}, [this] { canvasPanel.zoom(-1); }},
        {"&Reset view", Menu::view, "Home", {}, KEY_HOME, {}, [this] { canvasPanel.resetView(); }},
        {"&Checkerboard", Menu::view, "B", {'b'}, 0, {}, flip(&CanvasView::checkerboard)},
        {"Pixel &grid", Menu::view, "G", {'g'}, 0, {}, flip(&CanvasView::pixelGrid)},
        {"&Outlines", Menu::view, "O", {'o'}, 0, {}, flip(&CanvasView::outlines)},
        {"&Preview animation", Menu::view, "P", {'p'}, 0, {}, [this] { canvasPanel.togglePreview(); }},
        {"A&nimations...", Menu::sprite, "F", {'f'}, 0, {}, [this] { openAnimations(); }},
        {"Play animatio&n",
         Menu::view,
         "K",
         {'k'},
         0,
         [this] { return canvasPanel.isPlaying() || document.getChosenAnimation().has_value(); },
         [this] { canvasPanel.togglePlay(); }},
        {"&Sheets or sprite", Menu::view, "S", {'s'}, 0, {}, [this] { canvasPanel.toggleSheets(); }},
        {"Previous s&heet",
         Menu::view,
         ",",
         {','},
         0,
         {},
         [this] { canvasPanel.showSheet(canvasPanel.shownSheet() - 1); }},
        {"Next sh&eet",
         Menu::view,
         ".",
         {'.'},
         0,
         {},
         [this] { canvasPanel.showSheet(canvasPanel.shownSheet() + 1); }},
        {"&Add picture as a sheet...",
         Menu::sheets,
         "",
         {},
         0,
         {},
         [this] {
             if (const auto picture = choosePicture("Add picture as a sheet")) {
                 const int added = static_cast<int>(document.getDatafile().entries.size());
                 editSheets(
                     "adding " + *picture + "...", [this, picture] { return document.addSheet(*picture); },
                     added);
             }
         }},
        {"&Replace this sheet...",
         Menu::sheets,
         "",
         {},
         0,
         {},
         [this] {
             if (const auto picture = choosePicture("Replace this sheet")) {
                 const int sheet = canvasPanel.shownSheet();
                 editSheets(
                     "replacing sheet " + std::to_string(sheet) + "...",
                     [this, sheet, picture] { return document.replaceSheet(sheet, *picture); }, sheet);
             }
         }},
        {"Re&move this sheet",
         Menu::sheets,
         "",
         {},
         0,
         {},
         [this] {
             const int sheet = canvasPanel.shownSheet();
             editSheets(
                 "removing sheet " + std::to_string(sheet) + "...",
                 [this, sheet] { return document.removeSheet(sheet); }, std::max(1, sheet - 1));
         }},
        {"Replace &background...",
         Menu::sheets,
         "",
         {},
         0,
         {},
         [this] {
             if (const auto picture = choosePicture("Replace background")) {
                 editSheets(
                     "replacing the background...",
                     [this, picture] { return document.replaceBackground(*picture); },
                     canvasPanel.shownSheet());
             }
         }},
    };
    actionButtons.assign(actionTable.size(), {});
    menuTexts.clear();
    menuTexts.reserve(actionTable.size());
    const MENU end{nullptr, nullptr, nullptr, 0, nullptr};
    for (auto [menu, items] : {std::pair{Menu::file, &fileMenu}, std::pair{Menu::edit, &editMenu},
                               std::pair{Menu::sprite, &spriteMenu}, std::pair{Menu::view, &viewMenu},
                               std::pair{Menu::sheets, &sheetsMenu}}) {
        items->clear();
        for (EditorAction& action : actionTable) {
            if (action.menu == menu) {
                menuTexts.push_back(action.menuText());
                // Each item's dp holds the action that menuProc runs.
                items->push_back(MENU{menuTexts.back().data(), menuProc, nullptr, 0, &action});
            }
        }
        items->push_back(end);
    }
}

bool EditorWindow::hasSpriteAndPart() const {
    return document.getSelection().sprite.has_value() && palettePanel.chosen().has_value();
}

void EditorWindow::updateActions() {
    for (auto* items : {&fileMenu, &editMenu, &spriteMenu, &viewMenu, &sheetsMenu}) {
        for (MENU& item : *items) {
            if (item.dp != nullptr) {
                item.flags = static_cast<const EditorAction*>(item.dp)->isEnabled() ? 0 : D_DISABLED;
            }
        }
    }
    for (std::size_t i = 0; i < actionTable.size(); ++i) {
        const bool enabled = actionTable[i].isEnabled();
        for (const std::size_t button : actionButtons[i]) {
            const int flags =
                enabled ? dialog[button].flags & ~D_DISABLED : dialog[button].flags | D_DISABLED;
            if (flags != dialog[button].flags) {
                dialog[button].flags = flags;
                markDirty(button);
            }
        }
    }
}

void EditorWindow::showWhole(const std::string& text) {
    setStatus(text);
    // What the status line's two rows cannot hold is shown in a box, so that it can be read whole.
    if (!statusLine.holds(text)) {
        showLines("Finding", {text}, {"OK"});
    }
}

void EditorWindow::addShortcuts() {
    for (EditorAction& action : actionTable) {
        std::vector<int> characters = action.characters;
        if (action.scancode != 0) {
            characters.push_back(0);
        }
        for (const int character : characters) {
            DIALOG d = object(
                +[](int msg, DIALOG* self, int c) -> int {
                    const bool matches = (self->key != 0 && (c & 0xff) == self->key) ||
                                         (self->key == 0 && self->d1 != 0 && (c >> 8) == self->d1);
                    if ((msg == MSG_XCHAR && matches) || (msg == MSG_KEY && self->key != 0)) {
                        static_cast<EditorAction*>(self->dp3)->run();
                        return D_USED_CHAR;
                    }
                    return D_O_K;
                },
                0, 0, 0, 0);
            d.key = character;
            d.d1 = character == 0 ? action.scancode : 0;
            d.dp3 = &action;
            addObject(d);
        }
    }
}

void EditorWindow::build() {
    dialog.clear();
    dialog.reserve(96);
    const auto text = [this](int x, int y, const char* words) { PlacedObject::addText(dialog, x, y, words); };
    addObject(object(d_clear_proc, 0, 0, 0, 0));

    makeActions();
    menuBar = {MENU{const_cast<char*>("&File"), nullptr, fileMenu.data(), 0, nullptr},
               MENU{const_cast<char*>("&Edit"), nullptr, editMenu.data(), 0, nullptr},
               MENU{const_cast<char*>("&Sprite"), nullptr, spriteMenu.data(), 0, nullptr},
               MENU{const_cast<char*>("&View"), nullptr, viewMenu.data(), 0, nullptr},
               MENU{const_cast<char*>("S&heets"), nullptr, sheetsMenu.data(), 0, nullptr},
               MENU{nullptr, nullptr, nullptr, 0, nullptr}};
    addObject(object(d_menu_proc, 0, 0, 0, 0, menuBar.data()));

    // Left: the sprite list and the selected sprite's header values.
    spriteListPanel.build(dialog, 4, 30, 182, 330);
    addButton(4, 364, 58, "New", "&New sprite");
    addButton(64, 364, 58, "Copy", "&Duplicate sprite");
    addButton(124, 364, 62, "Delete", "De&lete sprite");
    slotFieldsPanel.buildHeader(dialog, 4, 392);
    addButton(4, 454, 182, "Apply header", "Apply &header");
    text(4, 476, "^S save  ^Z undo");
    text(4, 486, "^Y redo  +/- zoom");
    text(4, 496, "P preview");

    // Middle: the canvas.
    canvasObject = canvasPanel.buildCanvas(dialog, canvasX, canvasY);

    // Right: the selected slot and the palette.
    slotFieldsPanel.buildSlot(dialog, 838, 20);
    addButton(838, 84, 180, "Apply slot", "Apply &slot");
    addButton(838, 104, 88, "Up", "Slot &up");
    addButton(930, 104, 88, "Down", "Slot do&wn");
    addButton(838, 124, 180, "Remove slot", "&Remove slot");
    palettePanel.build(dialog, 838, 160, 182, 300);
    addButton(838, 466, 88, "Add part", "Add &part");
    addButton(930, 466, 88, "Use here", "&Use part here");

    // Bottom: the findings, the chosen part and the status line.
    findingsPanel.build(dialog, 4, 516, 560, 226);
    partFieldsPanel.buildFields(dialog, 572, 506);
    addButton(820, 550, 200, "Apply part", "Apply p&art");
    text(572, 574, "instead");
    partFieldsPanel.buildReplacement(dialog, 636, 572, 80);
    addButton(724, 570, 120, "Delete part", "Delete pa&rt");
    canvasPanel.buildSheetFields(dialog, 572, 592);
    addButton(908, 590, 112, "Sheets (S)", "&Sheets or sprite");
    partFieldsPanel.buildUsedBy(dialog, 572, 622, 448, 120);
    statusLine.build(dialog, 0, 746, width, 22);

    // Shortcuts that work wherever the focus is; the focused field gets printable keys first.
    addShortcuts();
    addObject(object(d_yield_proc, 0, 0, 0, 0));
    addObject(DIALOG{});
    set_dialog_color(dialog.data(), gui_fg_color, gui_bg_color);
    dialog[0].bg = makecol(36, 36, 44);
}

int EditorWindow::actionButtonProc(int msg, DIALOG* d, int c) {
    const int result = d_button_proc(msg, d, c);
    if (result == D_CLOSE) {
        static_cast<EditorAction*>(d->dp3)->run();
        return D_REDRAWME;
    }
    return result;
}

int EditorWindow::menuProc() {
    static_cast<EditorAction*>(active_menu->dp)->run();
    return D_O_K;
}

void EditorWindow::markDirty(std::size_t index) {
    dialog[index].flags |= D_DIRTY;
}

void EditorWindow::setStatus(std::string text) {
    statusLine.set(std::move(text));
    chosenStatus.forget();
}

void EditorWindow::show(const EditorDocument::Outcome& outcome) {
    if (!outcome.message.empty()) {
        setStatus(outcome.message);
    }
}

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

void EditorWindow::sync() {
    spriteListPanel.takeChoice();
    if (const std::optional<std::string> chosen = findingsPanel.takeChoice()) {
        showWhole(*chosen);
    }
    if (partFieldsPanel.takeChoice() && canvasPanel.showsSheet()) {
        canvasPanel.toggleSheets();
    }
    refresh(document.takeChanges());
}

void EditorWindow::refresh(ChangeMask changed) {
    if (changed.bits == 0) {
        return;
    }
    palettePanel.refresh(changed);
    canvasPanel.refresh(changed);
    partFieldsPanel.refresh(changed);
    if (const std::optional<std::string> words = chosenStatus.follow(document, changed)) {
        // Set past setStatus, which would stop the following.
        statusLine.set(*words);
    }
    findingsPanel.refresh(changed);
    spriteListPanel.refresh(changed);
    if (!slotFieldsPanel.refresh(changed)) {
        setStatus("a value typed into a field was not applied and is gone: Enter or leaving the field "
                  "applies it");
    }
    if (changed.has(ChangeMask::sheets)) {
        // The views draw from the datafile that the document made anew from its entries.
        data = document.getData();
        palettePanel.setData(data);
    }
    if (changed.has(ChangeMask::saved)) {
        updateTitle();
    }
    updateActions();
}

void EditorWindow::copySelection() {
    clip = document.copy();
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
    updateActions();
}

void EditorWindow::pasteClip() {
    if (!clip) {
        setStatus("copy a slot or a sprite first");
        return;
    }
    show(document.paste(*clip));
}

void EditorWindow::addChosenPart() {
    if (!palettePanel.chosen()) {
        setStatus(noPartChosen(document));
        return;
    }
    show(document.addSlot(document.getParts()[*palettePanel.chosen()].getId()));
}

void EditorWindow::useChosenPart() {
    if (!palettePanel.chosen()) {
        setStatus(noPartChosen(document));
        return;
    }
    show(document.setPartId(document.getParts()[*palettePanel.chosen()].getId()));
}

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

void EditorWindow::openAnimations() {
    if (canvasPanel.isPlaying()) {
        canvasPanel.togglePlay();
    }
    AnimationsPanel panel(document);
    const AnimationsPanel::Result result = panel.run(
        canvasPanel.onionSkinOption(),
        [](void* window, const EditorDocument::Outcome& outcome) {
            static_cast<EditorWindow*>(window)->show(outcome);
        },
        this);
    sync();
    canvasPanel.markDirty();
    if (result == AnimationsPanel::Result::play) {
        canvasPanel.togglePlay();
    }
}

std::optional<std::string> EditorWindow::choosePicture(const char* what) {
    std::array<char, 4096> path{};
    const std::string start = (std::filesystem::current_path() / "").string();
    std::snprintf(path.data(), path.size(), "%s", start.c_str());
    if (file_select_ex(what, path.data(), "png;bmp;pcx;tga;lbm;/+d", static_cast<int>(path.size()), 480,
                       320) == 0) {
        setStatus("no picture chosen");
        return std::nullopt;
    }
    return std::string(path.data());
}

void EditorWindow::editSheets(const std::string& underWay,
                              const std::function<EditorDocument::Outcome()>& edit, int showAfter) {
    // Reading, converting and loading a large picture takes a moment: the status line says so and
    // is drawn before the work starts, so that the window never looks hung.
    setStatus(underWay);
    statusLine.drawNow();
    const EditorDocument::Outcome outcome = edit();
    refresh(document.takeChanges());
    if (outcome.changed) {
        canvasPanel.setData(data, showAfter);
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
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    std::string error;
    if (DataFolderMaker::make(folder, "", error) != 0) {
        showLines("No data folder made", {error}, {"OK"});
        setStatus("no data folder made");
        return;
    }
    if (document.isModified()) {
        // Switching would drop edits that the files do not hold; the user saves or undoes them first.
        setStatus("made " + folder + "; the window stays on " + baseName +
                  " as its edits are not saved: save them, then open " + folder + " with partsprite-edit");
        return;
    }
    EditorDocument opened(DataFiles::inFolder(folder));
    if (!opened.loadData()) {
        setStatus("made " + folder + ", but its data.dat does not load: open it with partsprite-edit " +
                  folder);
        return;
    }
    document = std::move(opened);
    data = document.getData();
    baseName = folder;
    titleSet = false;
    canvasPanel.setData(data, 1);
    palettePanel.setData(data);
    clip.reset();
    refresh(document.takeChanges());
    setStatus("made " + folder + " and opened it: Sheets > Add picture as a sheet brings in the first sheet");
}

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
    const int firstButton = 3;
    const int chosen = popup_dialog(box.data(), firstButton);
    return chosen >= firstButton ? chosen - firstButton : static_cast<int>(buttons.size()) - 1;
}

void EditorWindow::redrawAll() {
    sync();
    for (std::size_t i = 0; i + 1 < dialog.size(); ++i) {
        object_message(&dialog[i], MSG_DRAW, 0);
    }
}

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
    DIALOG_PLAYER* player = init_dialog(dialog.data(), static_cast<int>(canvasObject));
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
        canvasPanel.advance();
        sync();
    }
    shutdown_dialog(player);
}

} // namespace partsprite
