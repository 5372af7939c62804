#include "editor/EditHistory.h"

#include <utility>

namespace partsprite {

void EditHistory::push(DocumentEdit edit) {
    steps.resize(applied);
    if (savedAt && *savedAt > applied) {
        savedAt.reset();
    }
    steps.push_back(std::move(edit));
    ++applied;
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
