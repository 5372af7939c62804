#pragma once

#include "editor/EditorDocument.h"

#include <functional>
#include <string>

namespace partsprite {

/// What an editing panel tells the window.
struct PanelEvents {
    /// What an edit it made did, or why it did nothing.
    std::function<void(const EditorDocument::Outcome&)> show;
    /// A text for the status line.
    std::function<void(const std::string&)> tell;
    /// Draws the status line at once, while a drag holds the dialog.
    std::function<void()> drawStatus;
};

} // namespace partsprite
