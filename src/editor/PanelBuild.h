#pragma once

#include <allegro.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace partsprite {

/// What a panel builds its objects into: the window's dialog (kept by the panels, not owned) and
/// the maker of the buttons that run the actions of the menus' table.
struct PanelBuild {
    /// Adds to the dialog a button `w` wide at (`x`, `y`) that runs the action labelled `action`,
    /// greyed while it cannot run; returns its index.
    using ButtonMaker =
        std::function<std::size_t(int x, int y, int w, const char* text, const std::string& action)>;

    std::vector<DIALOG>& dialog;
    ButtonMaker button;
};

} // namespace partsprite
