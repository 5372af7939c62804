#include "editor/SpriteListPanel.h"

#include <algorithm>
#include <string>

namespace partsprite {

namespace {

// The library's list callback carries no context of its own.
SpriteListPanel* listed = nullptr;

} // namespace

SpriteListPanel::SpriteListPanel(EditorDocument& edited) : document(edited) {
    listed = this;
}

SpriteListPanel::~SpriteListPanel() {
    listed = nullptr;
}

void SpriteListPanel::build(std::vector<DIALOG>& into, int x, int y, int w, int h) {
    dialog = &into;
    static const char title[] = "Sprites";
    DIALOG label{};
    label.proc = d_text_proc;
    label.x = x;
    label.y = y - 10;
    label.w = static_cast<int>(sizeof title - 1) * 8;
    label.h = 8;
    label.dp = const_cast<char*>(title);
    into.push_back(label);
    list = into.size();
    DIALOG d{};
    d.proc = d_list_proc;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.dp = reinterpret_cast<void*>(row);
    into.push_back(d);
}

char* SpriteListPanel::row(int index, int* listSize) {
    const EditorDocument& document = listed->document;
    const auto& sprites = document.getSprites();
    if (index < 0) {
        *listSize = static_cast<int>(sprites.size());
        return nullptr;
    }
    const Sprite& sprite = sprites[static_cast<std::size_t>(index)];
    // The list asks for one row at a time and draws it before asking for the next.
    static std::string text;
    text = std::to_string(sprite.getId()) + "  (" + std::to_string(sprite.getPartCount()) +
           (sprite.getPartCount() == 1 ? " part)" : " parts)");
    if (!document.isFound(static_cast<std::size_t>(index))) {
        text += " hidden";
    }
    return text.data();
}

void SpriteListPanel::takeChoice() {
    const DIALOG& d = (*dialog)[list];
    const Selection& selection = document.getSelection();
    if (document.getChanges().bits == 0 && d.d1 >= 0 &&
        (!selection.sprite || d.d1 != static_cast<int>(*selection.sprite))) {
        document.selectSprite(static_cast<std::size_t>(d.d1));
    }
}

void SpriteListPanel::refresh(ChangeMask changed) {
    if (!changed.has(ChangeMask::records | ChangeMask::selection)) {
        return;
    }
    DIALOG& d = (*dialog)[list];
    const Selection& now = document.getSelection();
    d.d1 = now.sprite ? static_cast<int>(*now.sprite) : -1;
    const int visibleRows = (d.h - 4) / text_height(font);
    if (d.d1 >= 0 && (d.d1 < d.d2 || d.d1 >= d.d2 + visibleRows)) {
        d.d2 = std::max(0, d.d1 - visibleRows / 2);
    }
    d.flags |= D_DIRTY;
}

} // namespace partsprite
