/*
 * Lists each sprite and slot that uses the part selected in the document, and turns a chosen row
 * into a selection of that sprite and slot. refresh rebuilds rows and places together, index for
 * index, so that takeChoice can map a row back to its place.
 */
#include "editor/UsedByPanel.h"

#include <optional>

namespace partsprite {

UsedByPanel::UsedByPanel(EditorDocument& edited) : document(edited) {}

void UsedByPanel::build(PanelBuild& into, const PanelArea& area) {
    list.build(into.dialog, area.x, area.y + 10, area.w, area.h - 10, "Used by (choose one to go to it)");
}

bool UsedByPanel::takeChoice() {
    const std::optional<std::size_t> chosen = list.takeNewChoice();
    // When places is empty, the list holds a single message row at index 0, and choosing it is
    // refused here.
    if (!chosen || *chosen >= places.size()) {
        return false;
    }
    const EditorDocument::SlotPlace place = places[*chosen];
    document.selectSprite(place.sprite);
    document.selectSlot(place.slot);
    return true;
}

void UsedByPanel::refresh(ChangeMask changed) {
    if (!changed.has(ChangeMask::catalogue | ChangeMask::selection | ChangeMask::records)) {
        return;
    }
    rows.clear();
    places.clear();
    if (const std::optional<std::size_t> part = document.getSelection().part) {
        const bool found = document.isPartFound(*part);
        if (found) {
            places = document.catalogueEdits().whereUsed(document.getParts()[*part].getId());
        }
        for (const EditorDocument::SlotPlace& place : places) {
            rows.push_back("sprite " + std::to_string(document.getSprites()[place.sprite].getId()) +
                           ", slot " + std::to_string(place.slot));
        }
        if (places.empty()) {
            // found tells apart a part that no slot uses from a selected part that lookups do not
            // find.
            rows.push_back(found ? "no slot uses it" : "no slot finds it");
        }
    }
    list.clear();
}

} // namespace partsprite
