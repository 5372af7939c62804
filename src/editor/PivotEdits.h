#pragma once

#include "editor/DocumentEdit.h"
#include "editor/ProposedEdit.h"
#include "editor/Selection.h"
#include "scene/Pivot.h"
#include "scene/PivotRecord.h"
#include "sprite/Sprite.h"

#include <optional>
#include <vector>

namespace partsprite {

/// The edits of the pivots of pivots.txt, worked out from them as they are: the selected sprite's
/// pivot set. Changes nothing itself; the document commits what it proposes.
class PivotEdits {
public:
    /// Reads the pivot records, the sprite records and the canvas's selection (a sprite selected,
    /// in range); all must outlive it unchanged.
    PivotEdits(const std::vector<PivotRecord>& pivotRecords, const std::vector<Sprite>& spriteRecords,
               const Selection& selected)
        : pivots(pivotRecords), sprites(spriteRecords), selection(selected) {}

    /// The selected sprite's pivot made `pivot`: the last record of its id takes it (the one the
    /// look-ups would find, whatever it held), or a record is added after the others when there is
    /// none. A point is kept to -32768 to 32767, as the file's look-ups take it; setting the pivot
    /// it has already changes nothing.
    ProposedEdit set(const Pivot& pivot) const;

    /// The index of the record that `set` changes for sprite `id`, none when it would add one.
    std::optional<std::size_t> recordOf(std::int32_t id) const;

private:
    const std::vector<PivotRecord>& pivots;
    const std::vector<Sprite>& sprites;
    const Selection& selection;
};

} // namespace partsprite
