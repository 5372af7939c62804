#pragma once

#include "editor/EditorDocument.h"
#include "editor/TypedField.h"
#include "scene/RgbColour.h"

#include <allegro.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The Variants box: a box over the editor's window listing the variants and the chosen one's
/// substitutions and colour pairs, with New, Rename, Delete, the mirror flag, adding the selected
/// slot's part replaced by the palette's chosen part, removing a substitution, adding, changing and
/// removing a colour pair typed as `#rrggbb` (or picked from the canvas) and the parts the colours
/// apply to. Every change is an edit of the document; the window behind shows the chosen variant
/// as each edit leaves it. Kept by the window, so that what is typed outlasts a pick on the canvas.
class VariantsPanel {
public:
    enum class Result { closed, pick };

    /// `document` is not owned and must outlive the panel.
    explicit VariantsPanel(EditorDocument& edited) : document(edited) {}

    /// Shows the box until Close (or Esc), or Pick, after which the window takes a colour from a
    /// click on the canvas and opens the box again with `picked`. `replacement` is the palette's
    /// chosen part, if any; `tell` shows each edit's message; `redrawBehind` draws what changed of
    /// the window behind the box before the box is drawn over it again.
    Result run(std::optional<RgbColour> picked,
               const std::function<std::optional<std::int32_t>()>& replacement,
               const std::function<void(const EditorDocument::Outcome&)>& tell,
               const std::function<void()>& redrawBehind);

    /// The part ids of `text`, separated by blanks or commas; none for a word that is not one.
    static std::optional<std::vector<std::int32_t>> partIds(const std::string& text);

private:
    static char* variantRow(int index, int* listSize);
    static char* substitutionRow(int index, int* listSize);
    static char* colourRow(int index, int* listSize);
    /// The part the selected slot names, or why there is none.
    std::optional<std::int32_t> selectedSlotPart() const;
    /// Shows the chosen variant's recoloured parts in the parts field.
    void showParts();

    EditorDocument& document;
    // Typed as the window's fields are: a click or Ctrl+A selects the text, typing replaces it.
    // Enter and leaving them apply nothing: the buttons beside them do.
    TypedField name{[] {}, false};
    TypedField colourFrom{[] {}, false};
    TypedField colourTo{[] {}, false};
    TypedField parts{[] {}, false};
    int chosenSubstitution = 0;
    int chosenColour = 0;
};

} // namespace partsprite
