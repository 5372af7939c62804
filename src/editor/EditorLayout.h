#pragma once

#include "editor/EditorPanels.h"
#include "editor/PanelArea.h"
#include "editor/WindowPanel.h"

#include <array>
#include <cstddef>

namespace partsprite {

/// Where each panel of the editor's window stands, in one place: a row per panel, in the order the
/// window builds them (which the dialog keeps: Tab goes through the fields in it) and refreshes
/// them. A new panel is its class, a member of EditorPanels and a row here.
struct EditorLayout {
    struct Row {
        /// What the area shows, for messages.
        const char* name;
        PanelArea area;
        /// The panel of `panels` that the area shows.
        WindowPanel& (*panel)(EditorPanels& panels);
    };
    static constexpr std::size_t rowCount = 11;

    /// The rows, top left first; the canvas's area is the program's screen at zoom 1.
    static const std::array<Row, rowCount>& rows();
    /// The area of the row named `name`; an unknown name is a slip of the caller's code and aborts.
    static const PanelArea& area(const char* name);
};

} // namespace partsprite
