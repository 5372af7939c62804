/*
 * Joins a later history step onto an earlier one, list by list, so that the pair undoes and redoes
 * as a single step. The later step's selection after replaces the earlier one, while the earlier
 * step's selection before and merge key stay.
 */
#include "editor/DocumentEdit.h"

#include <utility>

namespace partsprite {

namespace {

// Appends `later` to `changes`; a replace of the record that the last change replaced joins it.
template <class Record>
void appendChanges(std::vector<DocumentEdit::Change<Record>>& changes,
                   std::vector<DocumentEdit::Change<Record>>& later) {
    for (DocumentEdit::Change<Record>& change : later) {
        // Only the last change is compared, so two replaces of record 3 in a row, A to B and then
        // B to C, become one change from A to C. A change to another record in between stops the
        // join.
        if (!changes.empty() && changes.back().kind == DocumentEdit::Kind::replace &&
            change.kind == DocumentEdit::Kind::replace && changes.back().index == change.index) {
            changes.back().after = std::move(change.after);
        } else {
            changes.push_back(std::move(change));
        }
    }
}

} // namespace

void DocumentEdit::append(DocumentEdit later) {
    appendChanges(entryChanges, later.entryChanges);
    appendChanges(partChanges, later.partChanges);
    appendChanges(changes, later.changes);
    appendChanges(animationChanges, later.animationChanges);
    appendChanges(pivotChanges, later.pivotChanges);
    appendChanges(variantChanges, later.variantChanges);
    selectionAfter = later.selectionAfter;
}

} // namespace partsprite
