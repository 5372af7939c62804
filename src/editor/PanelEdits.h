#pragma once

#include "editor/EditorDocument.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace partsprite {

/// What the panels' Apply buttons do: several of the document's edits as one step of its history,
/// none of them kept when one is refused or a question is cancelled.
struct PanelEdits {
    /// The part fields: name, id and cell.
    struct PartValues {
        std::string name;
        std::int64_t id = 0;
        std::int64_t sheet = 0;
        std::int64_t column = 0;
        std::int64_t row = 0;
        std::int64_t width = 0;
        std::int64_t height = 0;
    };
    /// Asked when a new id leaves `users` slots on the old one: whether they get the new id too,
    /// or none to cancel everything.
    using AskUpdateSprites = std::function<std::optional<bool>(std::size_t users, std::int32_t oldId)>;

    /// Gives the selected slot the part id and the offsets.
    static EditorDocument::Outcome applySlot(EditorDocument& document, std::int64_t partId, std::int64_t x,
                                             std::int64_t y);
    /// Gives the chosen part the name, cell and id of `values`; only what differs is changed.
    static EditorDocument::Outcome applyPart(EditorDocument& document, const PartValues& values,
                                             const AskUpdateSprites& ask);
};

} // namespace partsprite
