#pragma once

#include "editor/EditorMenus.h"

#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// What a panel builds its objects into: the window's dialog (kept by the panels, not owned) and
/// the menus' table, whose actions the panel's buttons run.
struct PanelBuild {
    std::vector<DIALOG>& dialog;
    EditorMenus& menus;

    /// A button `w` wide at (`x`, `y`) that runs the action labelled `action`, greyed while it
    /// cannot run; its index in the dialog.
    std::size_t button(int x, int y, int w, const char* text, const std::string& action) {
        return menus.addButton(dialog, x, y, w, text, action);
    }
};

} // namespace partsprite
