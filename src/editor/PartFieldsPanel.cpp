/*
 * Keeps seven typed fields in step with the document's chosen part and turns them back into edits.
 * Refresh refills the fields and the title from the selection whenever the catalogue, the
 * selection or the records change. Every field runs applyPart, which reads all seven, parses the
 * six numbers and hands them to PanelEdits::applyPart with a Yes/No/Cancel alert as its question.
 * The replacement field runs deleteChosen, which commits the removal of the chosen part, with the
 * part its id names when one is typed.
 */
#include "editor/PartFieldsPanel.h"

#include "editor/NoPartChosen.h"
#include "editor/PanelEdits.h"
#include "editor/PlacedObject.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace partsprite {

PartFieldsPanel::PartFieldsPanel(EditorDocument& edited, PanelEvents told)
    : document(edited), events(std::move(told)), replacement([this] { deleteChosen(); }, false) {
    // Each field gets the same action, so Enter in any one of them applies all seven values
    // together.
    for (std::unique_ptr<TypedField>& field : fields) {
        field = std::make_unique<TypedField>([this] { applyPart(); });
    }
}

void PartFieldsPanel::build(PanelBuild& into, const PanelArea& area) {
    const int x = area.x;
    const int y = area.y;
    title.build(into.dialog, x, y, area.w, 8);
    // These four tables follow the order of fields: 0 the name, 1 the id, 2 to 4 the sheet, column
    // and row, 5 and 6 the width and height.
    static const char* const labels[] = {"name", "id", "sheet", "col", "row", "w", "h"};
    // Three rows: the name and id, the cell's place, its size.
    static const int dx[] = {0, 208, 0, 128, 248, 0, 128};
    static const int dy[] = {14, 14, 30, 30, 30, 46, 46};
    static const int w[] = {150, 100, 60, 60, 60, 60, 60};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Eight pixels per character and a gap of four: "sheet" gives 44, so its field starts 44
        // pixels right of its label.
        const int labelWidth = static_cast<int>(std::strlen(labels[i])) * 8 + 4;
        PlacedObject::addText(into.dialog, x + dx[i], y + dy[i] + 2, labels[i]);
        fields[i]->build(into.dialog, x + dx[i] + labelWidth, y + dy[i], w[i]);
    }
    // The Apply button ends at the area's right edge.
    into.button(x + area.w - 200, y + 44, 200, "Apply part", "Apply p&art");
    PlacedObject::addText(into.dialog, x, y + 68, "instead");
    replacement.build(into.dialog, x + 64, y + 66, 80);
    into.button(x + 152, y + 64, 120, "Delete part", "Delete pa&rt");
}

void PartFieldsPanel::refresh(ChangeMask changed) {
    // Any one of the three changes refills the fields.
    if (changed.has(ChangeMask::catalogue | ChangeMask::selection | ChangeMask::records)) {
        fill();
    }
}

void PartFieldsPanel::fill() {
    const Selection& selection = document.getSelection();
    // Null when no part is chosen; the fields are then all emptied.
    const SpritePart* part = selection.part ? &document.getParts()[*selection.part] : nullptr;
    // The order must match the fields' order in build, since the values are put by index.
    const std::array<std::string, 7> values =
        part == nullptr ? std::array<std::string, 7>{}
                        : std::array<std::string, 7>{part->getName(),
                                                     std::to_string(part->getId()),
                                                     std::to_string(part->getSheetIndex()),
                                                     std::to_string(part->getColumn()),
                                                     std::to_string(part->getRow()),
                                                     std::to_string(part->getWidth()),
                                                     std::to_string(part->getHeight())};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->put(values[i]);
    }
    if (part == nullptr) {
        title.set("No part chosen");
    } else {
        std::string text = "Part " + std::to_string(part->getId()) + " " + part->getName();
        if (!document.isPartFound(*selection.part)) {
            // Name the record that lookups of this id find instead: the last one with it.
            std::size_t found = *selection.part;
            // The loop overwrites found at each match, so it ends at the last record of the id;
            // the chosen record itself always matches.
            for (std::size_t i = 0; i < document.getParts().size(); ++i) {
                if (document.getParts()[i].getId() == part->getId()) {
                    found = i;
                }
            }
            // Records are numbered from 1 here: index 4 is shown as record 5.
            text += ": hidden, the program finds record " + std::to_string(found + 1) + " (" +
                    document.getParts()[found].getName() + ")";
        }
        title.set(std::move(text));
    }
}

void PartFieldsPanel::applyPart() {
    // Checked here as well, so the status line gets the noPartChosen text rather than a refusal.
    if (!document.getSelection().part) {
        events.tell(noPartChosen(document));
        return;
    }
    // Field i, from 1, goes to numbers[i - 1]; field 0 is the name and stays text.
    std::array<std::int64_t, 6> numbers{};
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::optional<std::int64_t> value = fields[i]->number();
        // The first field that is not a whole number stops everything, before any edit is made.
        if (!value) {
            events.tell("a part's id, sheet, column, row, width and height are whole numbers");
            return;
        }
        numbers[i - 1] = *value;
    }
    // The order of PartValues: name, id, sheet, column, row, width, height.
    const PanelEdits::PartValues values{fields[0]->text(), numbers[0], numbers[1], numbers[2],
                                        numbers[3],        numbers[4], numbers[5]};
    events.show(PanelEdits::applyPart(
        document, values, [](std::size_t users, std::int32_t oldId) -> std::optional<bool> {
            const std::string line = std::to_string(users) + " slots use part " + std::to_string(oldId) + ".";
            const int answer = alert3(line.c_str(), "Give them the new id too?", nullptr, "&Yes", "&No",
                                      "&Cancel", 'y', 'n', 'c');
            // alert3 returns 1, 2 or 3 for the first, second or third button: Cancel gives none,
            // Yes true and No false.
            return answer == 3 ? std::nullopt : std::optional<bool>(answer == 1);
        }));
}

void PartFieldsPanel::deleteChosen() {
    const char* text = replacement.text();
    std::optional<std::int32_t> replacing;
    // An empty field means the part is deleted with no part put in its place.
    if (text[0] != '\0') {
        const std::optional<std::int64_t> value = TypedField::wholeNumber(text);
        // Ids are 32-bit, so a number such as 3000000000 is refused instead of being cut down.
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max()) {
            events.tell("the part to put in its place is given by its id");
            return;
        }
        replacing = static_cast<std::int32_t>(*value);
    }
    // The removal is passed as a lambda with Needs::part rather than run here, since it
    // dereferences the selected part.
    events.show(document.commit(EditorDocument::Needs::part, [this, replacing] {
        return document.catalogueEdits().remove(*document.getSelection().part, replacing);
    }));
}

} // namespace partsprite
