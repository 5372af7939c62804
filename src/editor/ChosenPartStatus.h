#pragma once

#include "editor/ChangeMask.h"
#include "editor/EditorDocument.h"

#include <cstddef>
#include <optional>
#include <string>

namespace partsprite {

/// The status line's words about the part chosen in the palette, which follow its id and name
/// while the line still shows them: Apply part or an undo that changes the part's id changes the
/// words too, so that they never name an id the part no longer has.
class ChosenPartStatus {
public:
    /// What the status line says of choosing part `index` (in file order) of the catalogue.
    static std::string describe(const EditorDocument& document, std::size_t index);

    /// The status line shows the words of part `index` of `document`'s catalogue from now on.
    void show(const EditorDocument& document, std::size_t index);
    /// The status line shows something else.
    void forget() { part.reset(); }
    /// The words anew when `changed` names the catalogue while the line shows a chosen part's;
    /// empty words, and nothing followed after, when a part was added or removed meanwhile: the
    /// index may then be another part's.
    std::optional<std::string> follow(const EditorDocument& document, ChangeMask changed);

private:
    std::optional<std::size_t> part;
    std::size_t partCount = 0;
};

} // namespace partsprite
