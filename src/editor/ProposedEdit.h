#pragma once

#include "editor/AnimationChoice.h"
#include "editor/DocumentEdit.h"
#include "editor/VariantChoice.h"

#include <optional>
#include <string>
#include <utility>

namespace partsprite {

/// An edit worked out from the records but not yet committed, with what to tell the user. A
/// refusal is an edit of no changes, its message the reason, so that committing it changes nothing.
struct ProposedEdit {
    DocumentEdit edit;
    std::string message;
    /// The Animations panel's choice once the edit is made, for the edits that move it; taken only
    /// when the edit changes something, and kept within the animations.
    std::optional<AnimationChoice> choiceAfter;
    /// The chosen variant once the edit is made, for the variant edits; taken as choiceAfter is.
    std::optional<VariantChoice> variantAfter = std::nullopt;

    static ProposedEdit refused(std::string reason) { return ProposedEdit{{}, std::move(reason), {}, {}}; }
};

} // namespace partsprite
