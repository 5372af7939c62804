/*
 * Keeps three typed fields in step with the selected sprite's header values and turns what is
 * typed into one committed edit. The constructor gives each field a callback to applyHeader, so
 * Enter or leaving any field applies all three together. refresh rewrites the fields only when the
 * records or the selection changed. applyHeader reads every field before anything is committed.
 */
#include "editor/SpriteHeaderPanel.h"

#include "editor/PlacedObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace partsprite {

SpriteHeaderPanel::SpriteHeaderPanel(EditorDocument& edited, PanelEvents told)
    : document(edited), events(std::move(told)) {
    for (std::unique_ptr<TypedField>& field : header) {
        // Each field's callback applies all three values, not just its own, so one Enter commits
        // the whole header as one step.
        field = std::make_unique<TypedField>([this] { applyHeader(); });
    }
}

void SpriteHeaderPanel::build(PanelBuild& into, const PanelArea& area) {
    const int x = area.x;
    const int y = area.y;
    PlacedObject::addText(into.dialog, x, y, "Header values");
    static const char* const labels[] = {"1", "2", "3"};
    for (std::size_t i = 0; i < header.size(); ++i) {
        // Rows stand 16 pixels apart from 12 below the title, at 12, 28 and 44; each label sits 2
        // lower to line up with its field, and the button at 62 falls under the last.
        const int row = y + 12 + static_cast<int>(i) * 16;
        PlacedObject::addText(into.dialog, x, row + 2, labels[i]);
        header[i]->build(into.dialog, x + 16, row, 100);
    }
    into.button(x, y + 62, area.w, "Apply header", "Apply &header");
    PlacedObject::addText(into.dialog, x, y + 84, "^S save  ^Z undo");
    PlacedObject::addText(into.dialog, x, y + 94, "^Y redo  +/- zoom");
    PlacedObject::addText(into.dialog, x, y + 104, "P preview");
}

void SpriteHeaderPanel::refresh(ChangeMask changed) {
    if (!changed.has(ChangeMask::records | ChangeMask::selection)) {
        return;
    }
    const Selection& selection = document.getSelection();
    const Sprite* sprite = selection.sprite ? &document.getSprites()[*selection.sprite] : nullptr;
    // Empty strings when no sprite is selected, so the fields show nothing that could be applied.
    const std::string values[] = {sprite ? std::to_string(sprite->getHeaderValue1()) : "",
                                  sprite ? std::to_string(sprite->getHeaderValue2()) : "",
                                  sprite ? std::to_string(sprite->getHeaderValue3()) : ""};
    bool kept = true;
    for (std::size_t i = 0; i < header.size(); ++i) {
        // put is called before kept is tested, so a field that lost typed text does not keep the
        // later fields from being rewritten.
        kept = header[i]->put(values[i]) && kept;
    }
    if (!kept) {
        events.tell(PanelEvents::typedValueLost);
    }
}

void SpriteHeaderPanel::applyHeader() {
    std::array<std::int64_t, 3> values{};
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::optional<std::int64_t> value = header[i]->number();
        // Stops at the first field without a number, so no edit with only some of the values is
        // committed.
        if (!value) {
            events.tell("header values must be whole numbers from 0 to 65535");
            return;
        }
        values[i] = *value;
    }
    // values is taken by reference, which holds because commit runs the lambda before applyHeader
    // returns; commit works the edit out only with a sprite selected.
    events.show(document.commit(EditorDocument::Needs::sprite, [this, &values] {
        return document.spriteEdits().setHeaderValues(values[0], values[1], values[2]);
    }));
}

} // namespace partsprite
