#pragma once

#include "editor/DocumentEdit.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace partsprite {

/// The edits made since the document was opened, and how many of them are in effect. Limited only
/// by memory: every step keeps just the records it touched.
class EditHistory {
public:
    /// Records `edit` as the newest step in effect; the steps that were undone are dropped. An edit
    /// with the merge key of the newest step joins it, unless the files hold that step: then undo
    /// still leads back to what was saved. A joined step that comes back to where it began is gone.
    void push(DocumentEdit edit);

    /// The step to undo and, after it, the step to redo; null when there is none. The history
    /// counts the step as undone (or redone) when it hands it out.
    const DocumentEdit* undo();
    const DocumentEdit* redo();

    bool canUndo() const { return applied > 0; }
    bool canRedo() const { return applied < steps.size(); }
    /// The steps in effect.
    std::size_t size() const { return applied; }

    /// Notes that the files now hold what the steps in effect give.
    void markSaved() { savedAt = applied; }
    /// Whether the steps in effect differ from those at the last save (or at opening).
    bool isModified() const { return savedAt != applied; }

private:
    std::vector<DocumentEdit> steps;
    std::size_t applied = 0;
    // Empty once the saved state was undone and a new step replaced it: no undo leads back.
    std::optional<std::size_t> savedAt = 0;
};

} // namespace partsprite
