#pragma once

#include "editor/EditorAction.h"

#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

class EditorWindow;

/// The editor window's menus and keys: one table of actions (menu entry, key binding, what each
/// runs, when it can), from which the menu bar, the shortcut objects and the action buttons are
/// made, so that none of them can disagree. One per window; the dialog's objects point into it, so
/// it never moves.
class EditorMenus {
public:
    /// The actions of `window` (not owned; it must outlive the menus).
    explicit EditorMenus(EditorWindow& window);
    EditorMenus(const EditorMenus&) = delete;
    EditorMenus& operator=(const EditorMenus&) = delete;

    /// The menu bar, for the dialog's menu object.
    MENU* bar() { return menuBar.data(); }
    /// Adds to `dialog` a button `w` wide at (`x`, `y`) that runs the action labelled `action`,
    /// greyed while it cannot run; returns its index. An unknown label is a slip of the window's
    /// own code and aborts.
    std::size_t addButton(std::vector<DIALOG>& dialog, int x, int y, int w, const char* text,
                          const std::string& action);
    /// Adds to `dialog` one object per key of every action, which runs it wherever the focus is.
    void addShortcuts(std::vector<DIALOG>& dialog);
    /// The action whose shortcut is `character` in exactly that case (K, not k), or null.
    EditorAction* actionOfCharacter(int character);
    /// Greys the menu items and the buttons of `dialog` of the actions that cannot run now; the
    /// buttons that changed are marked to be drawn anew.
    void update(std::vector<DIALOG>& dialog);

    /// The rows, in menu order within each menu.
    const std::vector<EditorAction>& actions() const { return table; }

private:
    /// What each entry runs, on `window`.
    static std::vector<EditorAction> rows(EditorWindow& window);
    static int buttonProc(int msg, DIALOG* d, int c);
    static int menuProc();
    std::size_t row(const std::string& label) const;

    // Stable addresses: the menus' items and the dialog's objects point into these.
    std::vector<EditorAction> table;
    // The dialog objects of each action's buttons.
    std::vector<std::vector<std::size_t>> buttons;
    std::vector<std::string> menuTexts;
    std::vector<std::vector<MENU>> menus;
    std::vector<MENU> menuBar;
};

} // namespace partsprite
