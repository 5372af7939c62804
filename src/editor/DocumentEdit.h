#pragma once

#include "editor/Selection.h"
#include "folder/DatafileContents.h"
#include "scene/Animation.h"
#include "scene/PivotRecord.h"
#include "scene/Variant.h"
#include "sprite/Sprite.h"
#include "sprite/SpritePart.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace partsprite {

/// One step of the editor's history: the records of either list that it replaced, added or
/// removed, each with the value before and after, and the selection on either side. Undoing applies
/// the changes backwards with the values before; redoing applies them forwards with the values
/// after. Datafile entries change first going forwards, then the catalogue, then the sprites, then
/// the animations, the pivots and the variants.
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

    /// Edits of one gesture that the user takes back as one: an edit whose key is that of the step
    /// right before it joins that step. Nudges of one slot share a key, the moves of one drag another,
    /// those of one drag of a pivot marker a third.
    struct MergeKey {
        enum class Gesture { none, nudge, drag, pivot };
        Gesture gesture = Gesture::none;
        std::size_t sprite = 0;
        int slot = 0;
        /// Tells one drag from the next.
        std::uint64_t serial = 0;
        bool operator==(const MergeKey&) const = default;
    };

    /// Top-level entries of the datafile: 0 is the background, the sheets follow.
    std::vector<Change<DatafileEntry>> entryChanges;
    std::vector<Change<SpritePart>> partChanges;
    std::vector<Change<Sprite>> changes;
    /// The animations of animations.txt; applied after the sprites going forwards.
    std::vector<Change<Animation>> animationChanges;
    /// The records of pivots.txt; applied after the animations going forwards.
    std::vector<Change<PivotRecord>> pivotChanges;
    /// The variants of variants.txt; applied after the pivots going forwards.
    std::vector<Change<Variant>> variantChanges;
    Selection selectionBefore;
    Selection selectionAfter;
    MergeKey merge;

    bool empty() const {
        return entryChanges.empty() && partChanges.empty() && changes.empty() && animationChanges.empty() &&
               pivotChanges.empty() && variantChanges.empty();
    }
    /// Appends `later`, applied after this one, so that both are one step.
    void append(DocumentEdit later);
};

} // namespace partsprite
