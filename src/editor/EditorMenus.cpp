/*
 * Turns one table of editor actions into the window's menus, its buttons and its keyboard
 * shortcuts, so that a menu item, a button and a key all run the same action row. The constructor
 * takes the table from `rows` and builds one Allegro MENU list per title, each item holding a
 * pointer to its action, then the menu bar over those lists. `addButton` and `addShortcuts` append
 * DIALOG objects that point into the same table, and `update` sets the enabled state of menu items
 * and buttons from each action's test. The table is filled once and never grows afterwards, so
 * these pointers into it stay valid while the object lives at its address.
 */
#include "editor/EditorMenus.h"

#include "editor/EditorWindow.h"
#include "editor/PlacedObject.h"
#include "editor/ShiftHeld.h"
#include "scene/AnimationDirection.h"
#include "scene/Pivot.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace partsprite {

// The rows' lambdas capture `window` by reference, so the window must outlive this object.
EditorMenus::EditorMenus(EditorWindow& window) : table(rows(window)) {
    using Menu = EditorAction::Menu;
    // One list of dialog indices per row, filled by `addButton` so that `update` can enable or
    // disable every button that runs the row.
    buttons.assign(table.size(), {});
    // At most one text per row is pushed, so this reserve keeps the strings from being moved; a
    // moved short string would change its `data()` and leave menu items pointing at freed text.
    menuTexts.reserve(table.size());
    // The all-null item that ends each Allegro menu list and the bar.
    const MENU end{nullptr, nullptr, nullptr, 0, nullptr};
    // The order of this list is the order of the bar: `menus[i]` is built for `titles[i]`, which
    // the loop over the bar relies on.
    static const std::pair<Menu, const char*> titles[] = {
        {Menu::file, "&File"}, {Menu::edit, "&Edit"},     {Menu::sprite, "&Sprite"},
        {Menu::view, "&View"}, {Menu::sheets, "S&heets"}, {Menu::timeline, "&Timeline"}};
    // Items keep table order within each menu; rows of `Menu::none` fall in no menu and are
    // reached only through buttons or keys.
    for (const auto& [menu, title] : titles) {
        std::vector<MENU>& items = menus.emplace_back();
        for (EditorAction& action : table) {
            if (action.menu == menu) {
                menuTexts.push_back(action.menuText());
                // Each item's dp holds the action that menuProc runs.
                items.push_back(MENU{menuTexts.back().data(), menuProc, nullptr, 0, &action});
            }
        }
        // Each menu list gets its terminator before the next list is made, so `menus[i].data()` is
        // final once the bar is built.
        items.push_back(end);
    }
    for (std::size_t i = 0; i < menus.size(); ++i) {
        // MENU's text field is a non-const `char*`, hence the cast of the literal title.
        menuBar.push_back(MENU{const_cast<char*>(titles[i].second), nullptr, menus[i].data(), 0, nullptr});
    }
    menuBar.push_back(end);
}

// Each row gives the label, the menu, the shortcut text shown in the menu, the characters and the
// scancode that run it, the enabled test and the action. Characters 19, 26, 25, 3 and 22 are the
// control codes Ctrl+S, Ctrl+Z, Ctrl+Y, Ctrl+C and Ctrl+V type, each letter's place in the
// alphabet (S is 19).
std::vector<EditorAction> EditorMenus::rows(EditorWindow& w) {
    using Menu = EditorAction::Menu;
    // These tests read the document each time they are called, so `update` reflects the current
    // selection, animation and frame.
    const auto hasSprite = [&w] { return w.document.getSelection().sprite.has_value(); };
    const auto hasSlot = [&w] { return w.document.getSelection().slot >= 0; };
    const auto hasPart = [&w] { return w.document.getSelection().part.has_value(); };
    const auto hasAnimation = [&w] { return w.document.getChosenAnimation().has_value(); };
    const auto hasFrame = [&w] { return w.document.getChosenFrame() >= 0; };
    // A view option turned on or off, from the menu or its key alike.
    const auto flip = [&w](bool CanvasView::*option) {
        return [&w, option] { w.panels.canvas.flip(option); };
    };
    using Needs = EditorDocument::Needs;
    return {
        {"&Save", Menu::file, "Ctrl+S", {19}, 0, {}, [&w] { w.save(); }},
        {"&New data folder...", Menu::file, "", {}, 0, {}, [&w] { w.newDataFolder(); }},
        {"&Quit", Menu::file, "Esc", {}, KEY_ESC, {}, [&w] { w.requestQuit(); }},
        {"&Undo",
         Menu::edit,
         "Ctrl+Z",
         {26},
         0,
         [&w] { return w.document.canUndo(); },
         [&w] {
             // Ctrl+Z with Shift held redoes, so both the usual undo chord and its shifted form
             // work from this one row.
             if (shiftHeld()) {
                 w.redo();
             } else {
                 w.undo();
             }
         }},
        {"&Redo", Menu::edit, "Ctrl+Y", {25}, 0, [&w] { return w.document.canRedo(); }, [&w] { w.redo(); }},
        {"&Copy", Menu::edit, "Ctrl+C", {3}, 0, hasSprite, [&w] { w.copySelection(); }},
        {"&Paste",
         Menu::edit,
         "Ctrl+V",
         {22},
         0,
         [&w] { return w.clip.has_value(); },
         [&w] { w.pasteClip(); }},
        {"&New sprite",
         Menu::sprite,
         "",
         {},
         0,
         {},
         [&w] { w.show(w.document.commit(w.document.spriteEdits().newSprite())); }},
        {"&Duplicate sprite",
         Menu::sprite,
         "",
         {},
         0,
         hasSprite,
         [&w] {
             // Giving `Needs::sprite` lets `commit` refuse before `duplicate` is asked, since the
             // proposer reads the selected sprite.
             w.show(w.document.commit(Needs::sprite, [&w] { return w.document.spriteEdits().duplicate(); }));
         }},
        {"De&lete sprite",
         Menu::sprite,
         "",
         {},
         0,
         hasSprite,
         [&w] {
             // Frames that show the sprite go with it only when the user says so.
             const auto remove = [&w](bool removeFrames) {
                 // Each call builds fresh edits, so the second attempt works from the document as
                 // it is after the first refusal.
                 return w.document.commit(Needs::sprite, [&w, removeFrames] {
                     return w.document.spriteEdits().remove(w.document.animationEdits(), removeFrames);
                 });
             };
             // The first try keeps frames; a refusal here is taken as the cue to ask the user, but
             // only when some animation uses the sprite's id.
             EditorDocument::Outcome outcome = remove(false);
             // The sprite is checked again because the refused commit may leave nothing selected,
             // and the index is needed to read the id.
             if (!outcome.changed && w.document.getSelection().sprite) {
                 const std::int32_t id = w.document.getSprites()[*w.document.getSelection().sprite].getId();
                 if (!w.document.animationEdits().animationsUsing(id).empty() &&
                     alert(outcome.message.c_str(), "Delete the sprite and remove those frames?", nullptr,
                           "&Delete", "&Keep", 'd', 'k') == 1) {
                     // Alert returns 1 for its first button, "Delete", so only that choice retries
                     // with the frames removed.
                     outcome = remove(true);
                 }
             }
             w.show(outcome);
         }},
        {"Apply &header", Menu::none, "", {}, 0, hasSprite, [&w] { w.panels.header.applyHeader(); }},
        {"Add &part",
         Menu::sprite,
         "A",
         {'a'},
         0,
         [&w] { return w.hasSpriteAndPart(); },
         [&w] { w.addChosenPart(); }},
        {"&Use part here",
         Menu::none,
         "",
         {},
         0,
         [&w] { return w.hasSpriteAndPart() && w.document.getSelection().slot >= 0; },
         [&w] { w.useChosenPart(); }},
        {"Apply &slot", Menu::none, "", {}, 0, hasSlot, [&w] { w.panels.slot.applySlot(); }},
        {"&Remove slot",
         Menu::sprite,
         "Del",
         {},
         KEY_DEL,
         hasSlot,
         [&w] {
             // `Needs::slot` refuses with the "select a slot" message when no slot is selected,
             // before `removeSlot` reads it.
             w.show(w.document.commit(Needs::slot, [&w] { return w.document.spriteEdits().removeSlot(); }));
         }},
        {"Slot &up",
         Menu::sprite,
         "PgUp",
         {},
         KEY_PGUP,
         hasSlot,
         [&w] {
             // `true` moves the slot up, the PgUp direction; the next row passes `false` for PgDn.
             w.show(w.document.commit(Needs::slot, [&w] { return w.document.spriteEdits().moveSlot(true); }));
         }},
        {"Slot do&wn",
         Menu::sprite,
         "PgDn",
         {},
         KEY_PGDN,
         hasSlot,
         [&w] {
             w.show(
                 w.document.commit(Needs::slot, [&w] { return w.document.spriteEdits().moveSlot(false); }));
         }},
        // The pivot by name; a point is set by dragging the pivot's mark on the canvas.
        {"Pivot at roo&t",
         Menu::sprite,
         "R",
         {'r'},
         0,
         hasSprite,
         [&w] {
             // The three pivot rows differ only in the mode passed; `Needs::sprite` refuses them
             // without a selected sprite.
             w.show(w.document.commit(
                 Needs::sprite, [&w] { return w.document.pivotEdits().set(Pivot{Pivot::Mode::root}); }));
         }},
        {"Pivot at f&eet",
         Menu::sprite,
         "E",
         {'e'},
         0,
         hasSprite,
         [&w] {
             w.show(w.document.commit(
                 Needs::sprite, [&w] { return w.document.pivotEdits().set(Pivot{Pivot::Mode::feet}); }));
         }},
        {"Pivot at cen&ter",
         Menu::sprite,
         "C",
         {'c'},
         0,
         hasSprite,
         [&w] {
             w.show(w.document.commit(
                 Needs::sprite, [&w] { return w.document.pivotEdits().set(Pivot{Pivot::Mode::center}); }));
         }},
        {"Apply p&art", Menu::none, "", {}, 0, hasPart, [&w] { w.panels.part.applyPart(); }},
        {"Delete pa&rt", Menu::none, "", {}, 0, hasPart, [&w] { w.panels.part.deleteChosen(); }},
        {"Zoom &in", Menu::view, "+", {'+', '='}, 0, {}, [&w] { w.panels.canvas.zoom(1); }},
        {"Zoom &out", Menu::view, "-", {'-'}, 0, {}, [&w] { w.panels.canvas.zoom(-1); }},
        {"&Reset view", Menu::view, "Home", {}, KEY_HOME, {}, [&w] { w.panels.canvas.resetView(); }},
        {"&Checkerboard", Menu::view, "B", {'b'}, 0, {}, flip(&CanvasView::checkerboard)},
        {"Pixel &grid", Menu::view, "G", {'g'}, 0, {}, flip(&CanvasView::pixelGrid)},
        {"&Outlines", Menu::view, "O", {'o'}, 0, {}, flip(&CanvasView::outlines)},
        {"&Preview animation", Menu::view, "P", {'p'}, 0, {}, [&w] { w.panels.canvas.togglePreview(); }},
        {"A&nimations...", Menu::sprite, "F", {'f'}, 0, {}, [&w] { w.openAnimations(); }},
        {"&Variants...", Menu::sprite, "V", {'v'}, 0, {}, [&w] { w.openVariants(); }},
        {"Show &variant", Menu::view, "H", {'h'}, 0, {}, [&w] { w.toggleVariantShown(); }},
        // The timeline's playing, frames and ticks; its buttons run these rows too.
        {"&Play or pause",
         Menu::timeline,
         "K",
         {'k'},
         0,
         [&w] { return w.panels.canvas.isPlaying() || w.document.getChosenAnimation().has_value(); },
         [&w] { w.panels.canvas.togglePlay(); }},
        {"Stop animatio&n",
         Menu::timeline,
         "Shift+K",
         {'K'},
         0,
         [&w] { return w.panels.canvas.isPlaying(); },
         [&w] { w.panels.canvas.stopPlaying(); }},
        {"Step &back", Menu::timeline, "[", {'['}, 0, hasAnimation, [&w] { w.panels.timeline.step(-1); }},
        {"Step &forward", Menu::timeline, "]", {']'}, 0, hasAnimation, [&w] { w.panels.timeline.step(1); }},
        {"&Loop",
         Menu::timeline,
         "L",
         {'l'},
         0,
         {},
         [&w] {
             // The new state is read back from the canvas and flipped, so the status text always
             // describes the state just set.
             const bool loop = !w.panels.canvas.isLooping();
             w.panels.canvas.setLooping(loop);
             w.setStatus(loop ? "loop on: the animation plays round and round"
                              : "loop off: the animation plays once and stops on its last frame");
             // The timeline shows the loop state, so it is refreshed after the change.
             w.panels.timeline.showState();
         }},
        {"&Onion skin",
         Menu::timeline,
         "N",
         {'n'},
         0,
         {},
         [&w] {
             // A reference to the canvas's own option, so flipping it here changes what the canvas
             // draws.
             bool& onion = w.panels.canvas.onionSkinOption();
             onion = !onion;
             w.setStatus(onion ? "onion skin on: the frame before shows faintly under the one played"
                               : "onion skin off");
             // Nothing else marks the canvas for redraw after this flip, so it is marked here to
             // show or hide the onion skin at once.
             w.panels.canvas.markDirty();
             w.panels.timeline.showState();
         }},
        {"Add sprite as fr&ame",
         Menu::timeline,
         "T",
         {'t'},
         0,
         [&w, hasSprite, hasAnimation] { return hasSprite() && hasAnimation(); },
         [&w] { w.panels.timeline.addSelected(); }},
        {"Add picked sprite", Menu::none, "", {}, 0, hasAnimation, [&w] { w.panels.timeline.addPicked(); }},
        {"Play for&wards",
         Menu::timeline,
         "",
         {},
         0,
         hasAnimation,
         [&w] { w.panels.timeline.setDirection(AnimationDirection::forward); }},
        {"Play in re&verse",
         Menu::timeline,
         "",
         {},
         0,
         hasAnimation,
         [&w] { w.panels.timeline.setDirection(AnimationDirection::reverse); }},
        {"Play pin&g-pong",
         Menu::timeline,
         "",
         {},
         0,
         hasAnimation,
         [&w] { w.panels.timeline.setDirection(AnimationDirection::pingPong); }},
        {"&Duplicate frame",
         Menu::timeline,
         "",
         {},
         0,
         hasFrame,
         [&w] { w.panels.timeline.duplicateFrame(); }},
        {"&Remove frame", Menu::timeline, "", {}, 0, hasFrame, [&w] { w.panels.timeline.removeFrame(); }},
        {"Set ticks", Menu::none, "", {}, 0, hasFrame, [&w] { w.panels.timeline.setTicks(); }},
        {"&Sheets or sprite", Menu::view, "S", {'s'}, 0, {}, [&w] { w.panels.canvas.toggleSheets(); }},
        {"Previous s&heet",
         Menu::view,
         ",",
         {','},
         0,
         {},
         [&w] { w.panels.canvas.showSheet(w.panels.canvas.shownSheet() - 1); }},
        {"Next sh&eet",
         Menu::view,
         ".",
         {'.'},
         0,
         {},
         [&w] { w.panels.canvas.showSheet(w.panels.canvas.shownSheet() + 1); }},
        {"&Add picture as a sheet...",
         Menu::sheets,
         "",
         {},
         0,
         {},
         [&w] {
             // A cancelled choice gives no picture and nothing is edited.
             if (const auto picture = w.choosePicture("Add picture as a sheet")) {
                 // The entry count is taken before the add runs; with 5 entries, 5 is what
                 // `editSheets` receives.
                 const int added = static_cast<int>(w.document.getDatafile().entries.size());
                 w.editSheets(
                     "adding " + *picture + "...",
                     [&w, picture] { return w.document.commit(w.document.sheetEdits().add(*picture)); },
                     added);
             }
         }},
        {"&Replace this sheet...",
         Menu::sheets,
         "",
         {},
         0,
         {},
         [&w] {
             if (const auto picture = w.choosePicture("Replace this sheet")) {
                 // The sheet is read before the lambda runs, so the replace targets the sheet
                 // shown when the action was chosen.
                 const int sheet = w.panels.canvas.shownSheet();
                 w.editSheets(
                     "replacing sheet " + std::to_string(sheet) + "...",
                     [&w, sheet, picture] {
                         return w.document.commit(w.document.sheetEdits().replace(sheet, *picture));
                     },
                     sheet);
             }
         }},
        {"Re&move this sheet",
         Menu::sheets,
         "",
         {},
         0,
         {},
         [&w] {
             // The same capture rule as for replacing: the sheet is fixed before `editSheets`
             // calls the lambda.
             const int sheet = w.panels.canvas.shownSheet();
             w.editSheets(
                 "removing sheet " + std::to_string(sheet) + "...",
                 [&w, sheet] { return w.document.commit(w.document.sheetEdits().remove(sheet)); },
                 std::max(1, sheet - 1));
         }},
        {"Replace &background...",
         Menu::sheets,
         "",
         {},
         0,
         {},
         [&w] {
             // A cancelled choice leaves the background as it is.
             if (const auto picture = w.choosePicture("Replace background")) {
                 w.editSheets(
                     "replacing the background...",
                     [&w, picture] {
                         return w.document.commit(w.document.sheetEdits().replaceBackground(*picture));
                     },
                     w.panels.canvas.shownSheet());
             }
         }},
    };
}

// A linear search by label; the first row with that label wins.
std::size_t EditorMenus::row(const std::string& label) const {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].label == label) {
            return i;
        }
    }
    // Only the window's own code names actions; a name not in the table is a slip of that code.
    std::abort();
}

// The button's dp3 points at the row, which `buttonProc` runs; the index it returns is where the
// button sits in `dialog`.
std::size_t EditorMenus::addButton(std::vector<DIALOG>& dialog, int x, int y, int w, const char* text,
                                   const std::string& action) {
    constexpr int rowHeight = 16;
    const std::size_t at = row(action);
    DIALOG d = PlacedObject::make(buttonProc, x, y, w, rowHeight, const_cast<char*>(text));
    // D_EXIT makes `d_button_proc` report a press as D_CLOSE, which `buttonProc` turns into
    // running the action.
    d.flags = D_EXIT;
    d.dp3 = &table[at];
    dialog.push_back(d);
    // Kept so that `update` can find this button again; the dialog must not be reordered after
    // this, or the index points at another object.
    buttons[at].push_back(dialog.size() - 1);
    return dialog.size() - 1;
}

// Adds one zero-sized object per character of each row, plus one for its scancode, so the dialog
// routes every shortcut to its row.
void EditorMenus::addShortcuts(std::vector<DIALOG>& dialog) {
    for (EditorAction& action : table) {
        std::vector<int> characters = action.characters;
        if (action.scancode != 0) {
            // A zero stands for the scancode: its object has no key and matches by the scancode in
            // `d1` instead.
            characters.push_back(0);
        }
        for (const int character : characters) {
            DIALOG d = PlacedObject::make(
                +[](int msg, DIALOG* self, int c) -> int {
                    // A character object matches the low byte of the key code; a scancode object
                    // matches the high byte, e.g. Del's scancode against `d1`.
                    const bool matches = (self->key != 0 && (c & 0xff) == self->key) ||
                                         (self->key == 0 && self->d1 != 0 && (c >> 8) == self->d1);
                    EditorAction* chosen = nullptr;
                    // MSG_XCHAR reaches every object, so a match runs this object's own row.
                    if (msg == MSG_XCHAR && matches) {
                        chosen = static_cast<EditorAction*>(self->dp3);
                    } else if (msg == MSG_KEY && self->key != 0) {
                        // The library offers a letter to the first shortcut of that letter in
                        // either case and to no other, so Shift+K would run K's action: the row
                        // of the letter in the case typed runs, where there is one.
                        chosen = static_cast<EditorMenus*>(self->dp2)->actionOfCharacter(c & 0xff);
                        // When no row lists the typed character exactly, this object's own row
                        // runs.
                        if (chosen == nullptr) {
                            chosen = static_cast<EditorAction*>(self->dp3);
                        }
                    }
                    // Returning D_O_K lets the key pass on to other objects.
                    if (chosen == nullptr) {
                        return D_O_K;
                    }
                    // D_USED_CHAR tells the dialog the key was taken, so no other object acts on
                    // it.
                    chosen->run();
                    return D_USED_CHAR;
                },
                0, 0, 0, 0);
            d.key = character;
            // Only the scancode object carries the scancode; the character objects leave `d1` at
            // zero so they never match by scancode.
            d.d1 = character == 0 ? action.scancode : 0;
            // The shortcut procedure reaches `actionOfCharacter` through this pointer, so this
            // object must stay at its address while the dialog runs.
            d.dp2 = this;
            d.dp3 = &action;
            dialog.push_back(d);
        }
    }
}

// Looks up rows by exact character, so 'K' finds "Stop animation" and 'k' finds "Play or pause";
// the first row in table order wins, and a character no row lists gives null.
EditorAction* EditorMenus::actionOfCharacter(int character) {
    for (EditorAction& action : table) {
        if (std::find(action.characters.begin(), action.characters.end(), character) !=
            action.characters.end()) {
            return &action;
        }
    }
    return nullptr;
}

// Menu item flags are set anew on every call; buttons change only when their state differs, so
// only those are marked D_DIRTY and redrawn.
void EditorMenus::update(std::vector<DIALOG>& dialog) {
    for (std::vector<MENU>& items : menus) {
        for (MENU& item : items) {
            if (item.dp != nullptr) {
                // Items with a null `dp` are the list terminators, which have no action.
                item.flags = static_cast<const EditorAction*>(item.dp)->isEnabled() ? 0 : D_DISABLED;
            }
        }
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const bool enabled = table[i].isEnabled();
        for (const std::size_t button : buttons[i]) {
            const int flags =
                enabled ? dialog[button].flags & ~D_DISABLED : dialog[button].flags | D_DISABLED;
            if (flags != dialog[button].flags) {
                dialog[button].flags = flags | D_DIRTY;
            }
        }
    }
}

int EditorMenus::buttonProc(int msg, DIALOG* d, int c) {
    // The library's button drawing and clicking are kept; only its close result is taken over.
    const int result = d_button_proc(msg, d, c);
    if (result == D_CLOSE) {
        static_cast<EditorAction*>(d->dp3)->run();
        // D_REDRAWME instead of D_CLOSE keeps the dialog open after the action runs, and redraws
        // the pressed button.
        return D_REDRAWME;
    }
    return result;
}

int EditorMenus::menuProc() {
    // `active_menu` is the library's item being chosen; its `dp` holds the action the constructor
    // stored there.
    static_cast<EditorAction*>(active_menu->dp)->run();
    // D_O_K keeps the dialog running after a menu choice.
    return D_O_K;
}

} // namespace partsprite
