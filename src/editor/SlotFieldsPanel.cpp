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
    for (std::unique_ptr<TypedField>& field : header) {
        field = std::make_unique<TypedField>([this] { applyHeader(); });
    }
    for (std::unique_ptr<TypedField>& field : slot) {
        field = std::make_unique<TypedField>([this] { applySlot(); });
    }
}

void SlotFieldsPanel::buildHeader(std::vector<DIALOG>& dialog, int x, int y) {
    PlacedObject::addText(dialog, x, y, "Header values");
    static const char* const labels[] = {"1", "2", "3"};
    for (std::size_t i = 0; i < header.size(); ++i) {
        const int row = y + 12 + static_cast<int>(i) * 16;
        PlacedObject::addText(dialog, x, row + 2, labels[i]);
        header[i]->build(dialog, x + 16, row, 100);
    }
}

void SlotFieldsPanel::buildSlot(std::vector<DIALOG>& dialog, int x, int y) {
    title.build(dialog, x, y, 182, 8);
    static const char* const labels[] = {"part", "x", "y"};
    for (std::size_t i = 0; i < slot.size(); ++i) {
        const int row = y + 14 + static_cast<int>(i) * 16;
        PlacedObject::addText(dialog, x, row + 2, labels[i]);
        slot[i]->build(dialog, x + 42, row, 136);
    }
}

bool SlotFieldsPanel::refresh(ChangeMask changed) {
    if (!changed.has(ChangeMask::records | ChangeMask::selection)) {
        return true;
    }
    return fill();
}

bool SlotFieldsPanel::fill() {
    const Selection& selection = document.getSelection();
    bool kept = true;
    const auto put = [&kept](TypedField& field, const std::string& value) {
        kept = field.put(value) && kept;
    };
    const Sprite* sprite = selection.sprite ? &document.getSprites()[*selection.sprite] : nullptr;
    put(*header[0], sprite ? std::to_string(sprite->getHeaderValue1()) : "");
    put(*header[1], sprite ? std::to_string(sprite->getHeaderValue2()) : "");
    put(*header[2], sprite ? std::to_string(sprite->getHeaderValue3()) : "");
    const bool hasSlot = sprite != nullptr && selection.slot >= 0;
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
    return kept;
}

void SlotFieldsPanel::applySlot() {
    std::array<std::int64_t, 3> values{};
    for (std::size_t i = 0; i < slot.size(); ++i) {
        const std::optional<std::int64_t> value = slot[i]->number();
        if (!value) {
            events.tell("the slot's part id and offsets must be whole numbers");
            return;
        }
        values[i] = *value;
    }
    events.show(PanelEdits::applySlot(document, values[0], values[1], values[2]));
}

void SlotFieldsPanel::applyHeader() {
    std::array<std::int64_t, 3> values{};
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::optional<std::int64_t> value = header[i]->number();
        if (!value) {
            events.tell("header values must be whole numbers from 0 to 65535");
            return;
        }
        values[i] = *value;
    }
    events.show(document.commit(EditorDocument::Needs::sprite, [this, &values] {
        return document.spriteEdits().setHeaderValues(values[0], values[1], values[2]);
    }));
}

} // namespace partsprite
