#include "editor/PivotDrag.h"

#include "scene/Pivot.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

namespace partsprite {

namespace {

// Tells the moves of one drag from those of the next, so that two drags are two steps.
std::atomic<std::uint64_t> drags{0};

} // namespace

PivotDrag::PivotDrag(EditorDocument& edited) : document(edited) {
    const Selection& selection = document.getSelection();
    if (!selection.sprite) {
        return;
    }
    const std::optional<EditorDocument::Point> point = document.pivotPoint(*selection.sprite);
    if (!point) {
        return;
    }
    active = true;
    sprite = *selection.sprite;
    start = *point;
    merge = DocumentEdit::MergeKey{DocumentEdit::MergeKey::Gesture::pivot, sprite, -1, ++drags};
}

EditorDocument::Outcome PivotDrag::moveTo(int dx, int dy) {
    if (!active || sprite >= document.getSprites().size()) {
        return EditorDocument::Outcome{};
    }
    ProposedEdit proposed = document.pivotEdits().set(Pivot{Pivot::Mode::point, start.x + dx, start.y + dy});
    proposed.edit.merge = merge;
    return document.commit(std::move(proposed));
}

} // namespace partsprite
