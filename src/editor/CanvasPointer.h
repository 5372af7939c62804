#pragma once

#include "editor/CanvasView.h"
#include "editor/EditorDocument.h"
#include "editor/PivotDrag.h"
#include "editor/SlotDrag.h"
#include "editor/ZoomMapping.h"

#include <optional>
#include <string>

namespace partsprite {

/// What the mouse button does on the canvas, from the press to the release: a press on the
/// selected sprite's pivot mark drags the pivot; one on a slot other than the root drags it and the
/// slots after it, or with Shift the slot alone; a press elsewhere, or on the root, pans the view. Knows
/// nothing of the mouse itself: the window hands it positions in canvas pixels and whether Shift is held.
class CanvasPointer {
public:
    /// Neither is owned; both must outlive the pointer.
    CanvasPointer(EditorDocument& edited, CanvasView& view) : document(edited), canvas(view) {}

    /// The button went down at canvas pixel (`canvasX`, `canvasY`); the outcome is what to tell.
    EditorDocument::Outcome press(int canvasX, int canvasY, bool shift);
    /// The pointer, button held, is at (`canvasX`, `canvasY`). True when the view or the document
    /// changed; `describe` then tells of the dragged slot (empty while panning).
    bool moveTo(int canvasX, int canvasY);
    /// The button went up: the drag, when there was one, is one step of the history already.
    void release();

    bool isDragging() const { return (drag && drag->isActive()) || (pivotDrag && pivotDrag->isActive()); }
    /// Where the dragged slot or pivot stands now, for the status line; empty when nothing is dragged.
    std::string describe() const;

private:
    EditorDocument& document;
    CanvasView& canvas;
    std::optional<SlotDrag> drag;
    std::optional<PivotDrag> pivotDrag;
    bool pressed = false;
    EditorDocument::Point under;
    EditorDocument::Point startOrigin;
    ZoomMapping startView;
    int lastDx = 0;
    int lastDy = 0;
};

} // namespace partsprite
