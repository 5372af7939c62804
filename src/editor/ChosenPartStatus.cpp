/*
 * Keeps the status line's words about a part chosen in the palette in step with the catalogue.
 * `show` notes the part's index and the part count at that moment. On each catalogue change,
 * `follow` rebuilds the words from the record now at that index, and it stops following once the
 * count differs.
 */
#include "editor/ChosenPartStatus.h"

namespace partsprite {

std::string ChosenPartStatus::describe(const EditorDocument& document, std::size_t index) {
    const SpritePart& chosen = document.getParts()[index];
    return "part " + std::to_string(chosen.getId()) + " " + chosen.getName() +
           " chosen: Add part puts it after the selected slot, Use here into the selected slot";
}

void ChosenPartStatus::show(const EditorDocument& document, std::size_t index) {
    part = index;
    partCount = document.getParts().size();
}

std::optional<std::string> ChosenPartStatus::follow(const EditorDocument& document, ChangeMask changed) {
    if (!part || !changed.has(ChangeMask::catalogue)) {
        return std::nullopt;
    }
    // A different count means an insert or erase happened, so the index may now point at another
    // part.
    if (document.getParts().size() != partCount) {
        part.reset();
        return std::string();
    }
    return describe(document, *part);
}

} // namespace partsprite
