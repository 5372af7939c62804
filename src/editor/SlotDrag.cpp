#include "editor/SlotDrag.h"

#include "editor/SlotOffsets.h"

#include <atomic>
#include <utility>

namespace partsprite {

namespace {

// Tells the moves of one drag from those of the next, so that two drags are two steps.
std::atomic<std::uint64_t> drags{0};

} // namespace

SlotDrag::SlotDrag(EditorDocument& edited, int chosen, bool byItself) : document(edited), alone(byItself) {
    document.selectSlot(chosen);
    const Selection& selection = document.getSelection();
    if (selection.slot < 0) {
        return;
    }
    if (selection.slot == 0) {
        began = EditorDocument::Outcome{
            false, "the root part stands where the catalogue puts it; dragging it moves the view only"};
        return;
    }
    active = true;
    slot = selection.slot;
    sprite = *selection.sprite;
    start = document.getSprites()[sprite];
    merge = DocumentEdit::MergeKey{DocumentEdit::MergeKey::Gesture::drag, sprite, slot, ++drags};
}

EditorDocument::Outcome SlotDrag::moveTo(int dx, int dy) {
    if (!active || sprite >= document.getSprites().size()) {
        return EditorDocument::Outcome{};
    }
    Sprite moved = start;
    const auto k = static_cast<std::size_t>(slot);
    const bool hasNext = alone && k + 1 < moved.getPartCount();
    std::int32_t* const xs = moved.getPartXOffsets();
    std::int32_t* const ys = moved.getPartYOffsets();
    for (auto [offsets, delta] : {std::pair{xs, dx}, std::pair{ys, dy}}) {
        int applied = SlotOffsets::keepInRange(SlotOffsets::effective(offsets[k]), delta);
        if (hasNext) {
            // The next slot takes the opposite move; both have to stay in range.
            applied = -SlotOffsets::keepInRange(SlotOffsets::effective(offsets[k + 1]), -applied);
        }
        // Untouched offsets keep what the file gave them, even beyond 16 bits.
        if (applied != 0) {
            offsets[k] = SlotOffsets::effective(offsets[k]) + applied;
            if (hasNext) {
                offsets[k + 1] = SlotOffsets::effective(offsets[k + 1]) - applied;
            }
        }
    }
    const Sprite& current = document.getSprites()[sprite];
    if (moved == current) {
        return EditorDocument::Outcome{};
    }
    DocumentEdit edit;
    edit.changes.push_back({DocumentEdit::Kind::replace, sprite, current, moved});
    edit.selectionAfter = document.getSelection();
    edit.selectionAfter.sprite = sprite;
    edit.selectionAfter.slot = slot;
    edit.merge = merge;
    return document.commit(std::move(edit));
}

} // namespace partsprite
