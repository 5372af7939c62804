/*
 * Works out the edit that gives the selected sprite a new pivot, against the pivot records as they
 * stand, with a message naming the result. recordOf finds the record to change; set builds a
 * replace, an insert or a refusal from it.
 */
#include "editor/PivotEdits.h"

#include <algorithm>
#include <string>

namespace partsprite {

namespace {

std::string described(const Pivot& pivot) {
    return pivot.mode == Pivot::Mode::point
               ? "the point (" + std::to_string(pivot.x) + ", " + std::to_string(pivot.y) + ")"
               : "at its " + pivot.text();
}

} // namespace

std::optional<std::size_t> PivotEdits::recordOf(std::int32_t id) const {
    // Searched from the end, so the last record of the id is the one found.
    for (std::size_t i = pivots.size(); i-- > 0;) {
        if (pivots[i].isSprite() && pivots[i].spriteId == id) {
            return i;
        }
    }
    return std::nullopt;
}

ProposedEdit PivotEdits::set(const Pivot& pivot) const {
    // Relies on a sprite being selected, as the constructor requires.
    const std::int32_t id = sprites[*selection.sprite].getId();
    Pivot kept = pivot;
    if (kept.mode == Pivot::Mode::point) {
        // For example 40000 is kept as 32767.
        kept.x = std::clamp(kept.x, -32768, 32767);
        kept.y = std::clamp(kept.y, -32768, 32767);
    } else {
        // Other modes carry no coordinates: they are zeroed before the record is built and
        // compared.
        kept.x = 0;
        kept.y = 0;
    }
    const PivotRecord record = PivotRecord::ofSprite(id, kept);
    DocumentEdit edit;
    if (const std::optional<std::size_t> at = recordOf(id)) {
        if (pivots[*at] == record) {
            // The same record is refused with an empty reason, so committing it changes nothing
            // and says nothing.
            return ProposedEdit::refused({});
        }
        edit.pivotChanges.push_back({DocumentEdit::Kind::replace, *at, pivots[*at], record});
    } else {
        // No record of the id yet: one is inserted at the end, after the others.
        edit.pivotChanges.push_back({DocumentEdit::Kind::insert, pivots.size(), PivotRecord(), record});
    }
    edit.selectionAfter = selection;
    return ProposedEdit{
        std::move(edit), "the pivot of sprite " + std::to_string(id) + " is " + described(kept), {}};
}

} // namespace partsprite
