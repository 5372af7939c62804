#pragma once

#include "editor/EditorDocument.h"

#include <cstdint>

namespace partsprite {

/// A slot of the selected sprite being dragged: what the view that drags holds from the press to
/// the release. Every move is committed to the document at once, and the moves of one drag are one
/// step of its history.
class SlotDrag {
public:
    /// Starts dragging `slot` of the selected sprite (which gets selected). With `alone`, the slot
    /// moves by itself and the later slots stay where they are; otherwise they move with it, as the
    /// chain does. The root slot cannot be dragged: its place comes from the catalogue; `began`
    /// then says why and the drag is not active.
    SlotDrag(EditorDocument& document, int slot, bool alone);

    bool isActive() const { return active; }
    const EditorDocument::Outcome& getBegan() const { return began; }
    bool isAlone() const { return alone; }

    /// Moves the dragged slot by (`dx`, `dy`) pixels of the program's screen from where the drag
    /// began, kept to what the offsets can hold. Nothing for a drag that is not active.
    EditorDocument::Outcome moveTo(int dx, int dy);

private:
    EditorDocument& document;
    bool alone = false;
    bool active = false;
    int slot = 0;
    std::size_t sprite = 0;
    Sprite start;
    EditorDocument::Outcome began;
    DocumentEdit::MergeKey merge;
};

} // namespace partsprite
