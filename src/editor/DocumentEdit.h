#pragma once

#include "editor/Selection.h"
#include "sprite/Sprite.h"

#include <cstddef>
#include <vector>

namespace partsprite {

/// One step of the editor's history: the records it replaced, added or removed, each with the
/// value before and after, and the selection on either side. Undoing applies the changes
/// backwards with the values before; redoing applies them forwards with the values after.
struct SpriteEdit {
    struct Change {
        enum class Kind { replace, insert, erase };
        Kind kind = Kind::replace;
        /// Position in the sprite list, in file order, at the time the change is applied.
        std::size_t index = 0;
        /// Unused for an insert.
        Sprite before;
        /// Unused for an erase.
        Sprite after;
    };

    std::vector<Change> changes;
    Selection selectionBefore;
    Selection selectionAfter;
};

} // namespace partsprite
