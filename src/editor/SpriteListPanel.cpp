/*
 * Shows the sprite records as a list whose row count and row texts are read from the document on
 * demand, through the two callbacks given to the list. Choosing a row becomes a selection in
 * takeChoice, and refresh keeps the list's highlighted row on the selected sprite.
 */
#include "editor/SpriteListPanel.h"

namespace partsprite {

SpriteListPanel::SpriteListPanel(EditorDocument& edited)
    : document(edited), list([this] { return document.getSprites().size(); },
                             [this](std::size_t index) { return row(index); }) {}

void SpriteListPanel::build(PanelBuild& into, const PanelArea& area) {
    // The list starts under its title and leaves room for the buttons.
    list.build(into.dialog, area.x, area.y + 10, area.w, area.h - 30, "Sprites");
    // The list ends at area.y + area.h - 20, four pixels above this row of buttons.
    const int buttons = area.y + area.h - 16;
    into.button(area.x, buttons, 58, "New", "&New sprite");
    into.button(area.x + 60, buttons, 58, "Copy", "&Duplicate sprite");
    into.button(area.x + 120, buttons, area.w - 120, "Delete", "De&lete sprite");
}

std::string SpriteListPanel::row(std::size_t index) const {
    const Sprite& sprite = document.getSprites()[index];
    std::string text = std::to_string(sprite.getId()) + "  (" + std::to_string(sprite.getPartCount()) +
                       (sprite.getPartCount() == 1 ? " part)" : " parts)");
    // A record whose id a later record repeats is marked, since a lookup by id finds the later
    // one.
    if (!document.isFound(index)) {
        text += " hidden";
    }
    return text;
}

void SpriteListPanel::takeChoice() {
    const std::optional<std::size_t> row = list.chosen();
    // Pending document changes mean the rows may be out of date, so the choice is dropped;
    // choosing the row already selected does nothing.
    if (document.getChanges().bits == 0 && row && row != document.getSelection().sprite) {
        document.selectSprite(*row);
    }
}

void SpriteListPanel::refresh(ChangeMask changed) {
    if (changed.has(ChangeMask::records | ChangeMask::selection)) {
        list.show(document.getSelection().sprite);
    }
}

} // namespace partsprite
