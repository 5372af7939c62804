/*
 * Keeps three typed fields (part id, x offset, y offset) in step with the document's selected slot
 * and turns what is typed into them back into a document edit. The constructor wires every field
 * to applySlot, build lays out the title, fields and buttons, refresh refills the fields and title
 * from the selection after a change, and applySlot reads all three numbers and passes them to
 * PanelEdits::applySlot, showing its outcome through the panel events.
 */
#include "editor/SlotFieldsPanel.h"

#include "editor/PanelEdits.h"
#include "editor/PlacedObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace partsprite {

SlotFieldsPanel::SlotFieldsPanel(EditorDocument& edited, PanelEvents told)
    : document(edited), events(std::move(told)) {
    for (std::unique_ptr<TypedField>& field : slot) {
        // Applying any one field sends all three values, so the other two go in as they currently
        // read.
        field = std::make_unique<TypedField>([this] { applySlot(); });
    }
}

void SlotFieldsPanel::build(PanelBuild& into, const PanelArea& area) {
    const int x = area.x;
    const int y = area.y;
    title.build(into.dialog, x, y, area.w, 8);
    static const char* const labels[] = {"part", "x", "y"};
    for (std::size_t i = 0; i < slot.size(); ++i) {
        // Rows are 16 pixels apart starting 14 below the 8-pixel title: y+14, y+30 and y+46, which
        // leaves room for the buttons from y+64.
        const int row = y + 14 + static_cast<int>(i) * 16;
        PlacedObject::addText(into.dialog, x, row + 2, labels[i]);
        slot[i]->build(into.dialog, x + 42, row, 136);
    }
    const int half = area.w / 2 - 3;
    into.button(x, y + 64, area.w - 2, "Apply slot", "Apply &slot");
    into.button(x, y + 84, half, "Up", "Slot &up");
    into.button(x + half + 4, y + 84, half, "Down", "Slot do&wn");
    into.button(x, y + 104, area.w - 2, "Remove slot", "&Remove slot");
}

void SlotFieldsPanel::refresh(ChangeMask changed) {
    // Other kinds of change leave the fields alone, so a value being typed survives them.
    if (!changed.has(ChangeMask::records | ChangeMask::selection)) {
        return;
    }
    const Selection& selection = document.getSelection();
    bool kept = true;
    const auto put = [&kept](TypedField& field, const std::string& value) {
        // The field's put runs before the && so every field is refilled even after an earlier one
        // reported a lost value.
        kept = field.put(value) && kept;
    };
    const Sprite* sprite = selection.sprite ? &document.getSprites()[*selection.sprite] : nullptr;
    const bool hasSlot = sprite != nullptr && selection.slot >= 0;
    // Clamped to 0 only to give a valid index; the fields and title read slot k only when hasSlot
    // holds.
    const auto k = static_cast<std::size_t>(std::max(selection.slot, 0));
    put(*slot[0], hasSlot ? std::to_string(sprite->getPartIds()[k]) : "");
    put(*slot[1], hasSlot ? std::to_string(sprite->getPartXOffsets()[k]) : "");
    put(*slot[2], hasSlot ? std::to_string(sprite->getPartYOffsets()[k]) : "");
    if (sprite == nullptr) {
        title.set("No sprite");
    } else if (!hasSlot) {
        title.set("Sprite " + std::to_string(sprite->getId()) + ": no slot");
    } else {
        title.set("Sprite " + std::to_string(sprite->getId()) + ", slot " + std::to_string(k) +
                  (k == 0 ? " (root)" : ""));
    }
    // Told once, however many of the three fields lost a value.
    if (!kept) {
        events.tell(PanelEvents::typedValueLost);
    }
}

void SlotFieldsPanel::applySlot() {
    std::array<std::int64_t, 3> values{};
    for (std::size_t i = 0; i < slot.size(); ++i) {
        const std::optional<std::int64_t> value = slot[i]->number();
        // Stops at the first field that is not a whole number, before any edit, so a half-typed
        // slot changes nothing.
        if (!value) {
            events.tell("the slot's part id and offsets must be whole numbers");
            return;
        }
        values[i] = *value;
    }
    events.show(PanelEdits::applySlot(document, values[0], values[1], values[2]));
}

} // namespace partsprite
