#pragma once

#include <functional>
#include <string>
#include <vector>

namespace partsprite {

/// One thing the user can do in the editor's window. Its menu item, its shortcut and the buttons
/// that run it are all made from this one row, so that they cannot disagree.
struct EditorAction {
    enum class Menu { none, file, edit, sprite, view, sheets, timeline };

    /// The menu item's text, with & before its letter.
    std::string label;
    Menu menu = Menu::none;
    /// The shortcut as the menu shows it ("Ctrl+S"); empty for none.
    std::string keyName;
    /// The characters that run it as the library reads keys (Ctrl+S is 19), and a scancode for
    /// keys without one (KEY_DEL); empty and 0 for none.
    std::vector<int> characters;
    int scancode = 0;
    /// Whether it can run now; always when empty. Its menu item and buttons are greyed otherwise,
    /// while its key still runs it and the action says why it does nothing.
    std::function<bool()> enabled;
    std::function<void()> run;

    bool isEnabled() const { return !enabled || enabled(); }
    /// "label\tkey", as a menu item's text.
    std::string menuText() const { return keyName.empty() ? label : label + "\t" + keyName; }
};

} // namespace partsprite
