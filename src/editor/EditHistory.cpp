#include "editor/EditHistory.h"

#include <algorithm>
#include <utility>

namespace partsprite {

namespace {

template <class Record> bool changesNothing(const std::vector<DocumentEdit::Change<Record>>& changes) {
    return std::all_of(changes.begin(), changes.end(), [](const DocumentEdit::Change<Record>& change) {
        return change.kind == DocumentEdit::Kind::replace && change.before == change.after;
    });
}

} // namespace

void EditHistory::push(DocumentEdit edit) {
    steps.resize(applied);
    if (savedAt && *savedAt > applied) {
        savedAt.reset();
    }
    const bool joins = edit.merge.gesture != DocumentEdit::MergeKey::Gesture::none && applied > 0 &&
                       savedAt != applied && steps.back().merge == edit.merge;
    if (!joins) {
        steps.push_back(std::move(edit));
        ++applied;
        return;
    }
    DocumentEdit& newest = steps.back();
    newest.append(std::move(edit));
    // A gesture that came back to where it began is no step; the lists no gesture changes must
    // be empty for that, or the step would be dropped with their changes.
    if (changesNothing(newest.partChanges) && changesNothing(newest.changes) &&
        changesNothing(newest.pivotChanges) && newest.entryChanges.empty() &&
        newest.animationChanges.empty()) {
        steps.pop_back();
        --applied;
    }
}

const DocumentEdit* EditHistory::undo() {
    if (!canUndo()) {
        return nullptr;
    }
    return &steps[--applied];
}

const DocumentEdit* EditHistory::redo() {
    if (!canRedo()) {
        return nullptr;
    }
    return &steps[applied++];
}

} // namespace partsprite
