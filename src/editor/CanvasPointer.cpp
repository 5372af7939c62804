/*
 * Handles a single press, drag and release on the canvas. press decides whether the gesture drags
 * the pivot, drags a slot or pans the view, and it records the pressed program pixel, the origin
 * and the view mapping as they stand at that moment. moveTo measures each later position against
 * that record, in whole program pixels, and hands the offset to whichever drag is active, or else
 * moves the origin. release drops both drags, so a drag lasts exactly one press.
 */
#include "editor/CanvasPointer.h"

namespace partsprite {

EditorDocument::Outcome CanvasPointer::press(int canvasX, int canvasY, bool shift) {
    pressed = true;
    drag.reset();
    pivotDrag.reset();
    under = canvas.toProgram(canvasX, canvasY);
    startOrigin = canvas.origin;
    // The mapping is fixed at the press, so offsets are not distorted as panning moves the view.
    startView = canvas.mapping();
    lastDx = 0;
    lastDy = 0;
    // The mark is drawn over the slots, so a press on it takes it rather than the slot below.
    if (const std::optional<std::size_t> sprite = document.getSelection().sprite) {
        if (const std::optional<EditorDocument::Point> pivot = document.pivotPlace(*sprite);
            pivot && canvas.onPivotMark(*pivot, canvasX, canvasY)) {
            pivotDrag.emplace(document);
            return EditorDocument::Outcome{};
        }
    }
    // A press on empty canvas clears the slot selection and starts no drag, so the moves that
    // follow pan the view.
    const int slot = document.slotAt(under);
    if (slot < 0) {
        document.selectSlot(-1);
        return EditorDocument::Outcome{};
    }
    drag.emplace(document, slot, shift);
    return drag->getBegan();
}

bool CanvasPointer::moveTo(int canvasX, int canvasY) {
    if (!pressed) {
        return false;
    }
    // Whole program pixels from the one the press was on, whatever the zoom; measured with the view
    // as it was, so that panning does not feed back into itself.
    const EditorDocument::Point now = startView.toShown(canvasX, canvasY);
    const int dx = now.x - under.x;
    const int dy = now.y - under.y;
    // Reports no change while the offset stays the same, as when several canvas pixels make up one
    // program pixel at higher zoom.
    if (dx == lastDx && dy == lastDy) {
        return false;
    }
    lastDx = dx;
    lastDy = dy;
    if (pivotDrag && pivotDrag->isActive()) {
        pivotDrag->moveTo(dx, dy);
    } else if (isDragging()) {
        drag->moveTo(dx, dy);
    } else {
        // Sets the origin from the origin at the press, not from the last move, so panning never
        // adds up errors.
        canvas.origin = EditorDocument::Point{startOrigin.x - dx, startOrigin.y - dy};
    }
    return true;
}

void CanvasPointer::release() {
    pressed = false;
    drag.reset();
    pivotDrag.reset();
}

std::string CanvasPointer::describe() const {
    const Selection& selection = document.getSelection();
    if (pivotDrag && pivotDrag->isActive() && selection.sprite) {
        const Pivot pivot = document.pivotOf(*selection.sprite);
        return "pivot of sprite " + std::to_string(document.getSprites()[*selection.sprite].getId()) + ": " +
               (pivot.mode == Pivot::Mode::point
                    ? "point (" + std::to_string(pivot.x) + ", " + std::to_string(pivot.y) + ")"
                    : pivot.text());
    }
    // The status line stays empty while panning, or when no slot is selected.
    if (!isDragging() || !selection.sprite || selection.slot < 0) {
        return {};
    }
    const Sprite& record = document.getSprites()[*selection.sprite];
    const auto k = static_cast<std::size_t>(selection.slot);
    return "slot " + std::to_string(k) + (drag->isAlone() ? " alone" : " and the slots after it") +
           ": offset (" + std::to_string(record.getPartXOffsets()[k]) + ", " +
           std::to_string(record.getPartYOffsets()[k]) + ")";
}

} // namespace partsprite
