#pragma once

#include "editor/EditorDocument.h"

#include <functional>
#include <string>

namespace partsprite {

/// What an editing panel tells the window.
struct PanelEvents {
    /// What a panel tells when following the document replaced a value typed into one of its
    /// fields that was never applied.
    static constexpr const char* typedValueLost =
        "a value typed into a field was not applied and is gone: Enter or leaving the field applies it";

    /// What an edit it made did, or why it did nothing.
    std::function<void(const EditorDocument::Outcome&)> show;
    /// A text for the status line.
    std::function<void(const std::string&)> tell;
    /// Draws the status line at once, while a drag holds the dialog.
    std::function<void()> drawStatus;
};

} // namespace partsprite
