#pragma once

#include "editor/EditorDocument.h"

#include <cstddef>

namespace partsprite {

/// The selected sprite's pivot marker being dragged: what the view that drags holds from the press
/// to the release. Every move makes the pivot a point and is committed to the document at once,
/// and the moves of one drag are one step of its history.
class PivotDrag {
public:
    /// Starts dragging the pivot of the selected sprite from where it stands now; not active
    /// without a selected sprite of slots.
    explicit PivotDrag(EditorDocument& document);

    bool isActive() const { return active; }

    /// Puts the pivot (`dx`, `dy`) pixels of the program's screen from where the drag began, kept
    /// to the range of a point. Nothing for a drag that is not active.
    EditorDocument::Outcome moveTo(int dx, int dy);

private:
    EditorDocument& document;
    bool active = false;
    std::size_t sprite = 0;
    // The pivot's point at the press, from the root part's top-left corner.
    EditorDocument::Point start;
    DocumentEdit::MergeKey merge;
};

} // namespace partsprite
