#pragma once

#include "editor/EditorDocument.h"

namespace partsprite {

/// While alive, the document's edits are one step of its history; unless `keep` is called, they
/// are all taken back when it ends, as when one of them is refused or a question is cancelled.
class EditTransaction {
public:
    explicit EditTransaction(EditorDocument& edited) : document(edited) { document.beginTransaction(); }
    ~EditTransaction() { document.endTransaction(kept); }
    EditTransaction(const EditTransaction&) = delete;
    EditTransaction& operator=(const EditTransaction&) = delete;

    /// The edits so far stay, as one step, when the transaction ends.
    void keep() { kept = true; }

private:
    EditorDocument& document;
    bool kept = false;
};

} // namespace partsprite
