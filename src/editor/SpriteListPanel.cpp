#include "editor/SpriteListPanel.h"

namespace partsprite {

SpriteListPanel::SpriteListPanel(EditorDocument& edited)
    : document(edited), list([this] { return document.getSprites().size(); },
                             [this](std::size_t index) { return row(index); }) {}

void SpriteListPanel::build(std::vector<DIALOG>& into, int x, int y, int w, int h) {
    list.build(into, x, y, w, h, "Sprites");
}

std::string SpriteListPanel::row(std::size_t index) const {
    const Sprite& sprite = document.getSprites()[index];
    std::string text = std::to_string(sprite.getId()) + "  (" + std::to_string(sprite.getPartCount()) +
                       (sprite.getPartCount() == 1 ? " part)" : " parts)");
    if (!document.isFound(index)) {
        text += " hidden";
    }
    return text;
}

void SpriteListPanel::takeChoice() {
    const std::optional<std::size_t> row = list.chosen();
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
