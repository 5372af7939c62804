#pragma once

#include "editor/EditorDocument.h"
#include "editor/TypedField.h"

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

namespace partsprite {

/// The Animations panel: a box over the editor's window listing the animations with their frame
/// counts and the chosen animation's frames (sprite id and duration each), with New, Rename,
/// Delete, adding the selected sprite as a frame after the chosen one, Remove, Up, Down, a
/// duration, Play and the onion-skin option. Every change is an edit of the document; choosing a
/// frame selects its sprite on the canvas behind the box.
class AnimationsPanel {
public:
    enum class Result { closed, play };

    /// `document` is not owned and must outlive the panel.
    explicit AnimationsPanel(EditorDocument& edited) : document(edited) {}

    /// Shows the panel until Close (or Esc), or Play, which the result tells. `onionSkin` is the
    /// option's state, shown and changed by its box. `tell` shows each edit's message;
    /// `redrawBehind` draws what changed of the window behind the box, before the box is drawn
    /// over it again, so that its status line and canvas follow every edit and choice.
    Result run(bool& onionSkin, const std::function<void(const EditorDocument::Outcome&)>& tell,
               const std::function<void()>& redrawBehind);

private:
    static char* animationRow(int index, int* listSize);
    static char* frameRow(int index, int* listSize);

    EditorDocument& document;
    // Typed as the window's fields are: a click or Ctrl+A selects the text, typing replaces it.
    // Enter and leaving them apply nothing: the buttons beside them do.
    TypedField name{[] {}, false};
    TypedField ticks{[] {}, false};
};

} // namespace partsprite
