#pragma once

#include "editor/DocumentEdit.h"

#include <string>
#include <utility>

namespace partsprite {

/// An edit worked out from the records but not yet committed, with what to tell the user. A
/// refusal is an edit of no changes, its message the reason, so that committing it changes nothing.
struct ProposedEdit {
    DocumentEdit edit;
    std::string message;

    static ProposedEdit refused(std::string reason) { return ProposedEdit{{}, std::move(reason)}; }
};

} // namespace partsprite
