#pragma once

#include "editor/Selection.h"
#include "sprite/Sprite.h"
#include "sprite/SpritePart.h"

#include <cstddef>
#include <vector>

namespace partsprite {

/// One step of the editor's history: the records of either list that it replaced, added or
/// removed, each with the value before and after, and the selection on either side. Undoing applies
/// the changes backwards with the values before; redoing applies them forwards with the values
/// after. Catalogue changes come before sprite changes going forwards.
struct DocumentEdit {
    enum class Kind { replace, insert, erase };

    template <class Record> struct Change {
        Kind kind = Kind::replace;
        /// Position in its list, in file order, at the time the change is applied.
        std::size_t index = 0;
        /// Unused for an insert.
        Record before;
        /// Unused for an erase.
        Record after;
    };

    std::vector<Change<SpritePart>> partChanges;
    std::vector<Change<Sprite>> changes;
    Selection selectionBefore;
    Selection selectionAfter;
};

} // namespace partsprite
