/*
 * Turns what the panels' Apply buttons hold into commits on the document, all made inside one
 * EditTransaction so that together they are one step of its history. Each method commits its edits
 * one after another and returns at the first refusal or cancelled question, before
 * transaction.keep() is reached, so none of them is kept. The outcome returned says whether any
 * edit changed something and carries the message of the edit that had one.
 */
#include "editor/PanelEdits.h"

#include "editor/EditTransaction.h"

#include <limits>

namespace partsprite {

EditorDocument::Outcome PanelEdits::applySlot(EditorDocument& document, std::int64_t partId, std::int64_t x,
                                              std::int64_t y) {
    // The lines below index the sprites and part ids with the selection without checking it, so
    // they rely on this returning whenever no slot is selected.
    if (const auto refused = document.refusedWithout(EditorDocument::Needs::slot)) {
        return *refused;
    }
    const Selection& selection = document.getSelection();
    const Sprite& sprite = document.getSprites()[*selection.sprite];
    const auto k = static_cast<std::size_t>(selection.slot);
    EditTransaction transaction(document);
    EditorDocument::Outcome outcome;
    // The part id is only committed when it differs, so an unchanged id adds nothing to the step.
    if (partId != sprite.getPartIds()[k]) {
        outcome = document.commit(document.spriteEdits().setPartId(partId));
        // A refusal is an outcome that changed nothing yet has a message; one that changed nothing
        // and says nothing lets the offsets go on.
        if (!outcome.changed && !outcome.message.empty()) {
            return outcome;
        }
    }
    // The offsets are committed every time; the same test tells a refusal from offsets that were
    // already those.
    const EditorDocument::Outcome offsets = document.commit(document.spriteEdits().setOffsets(x, y));
    if (!offsets.changed && !offsets.message.empty()) {
        return offsets;
    }
    transaction.keep();
    // For example a new part id with the same offsets gives changed true and the id edit's
    // message, since the offsets' message is empty.
    return EditorDocument::Outcome{outcome.changed || offsets.changed,
                                   offsets.message.empty() ? outcome.message : offsets.message};
}

EditorDocument::Outcome PanelEdits::applyPart(EditorDocument& document, const PartValues& values,
                                              const AskUpdateSprites& ask) {
    const Selection& selection = document.getSelection();
    // Refused before a transaction is opened, since there is then nothing to index.
    if (!selection.part) {
        return EditorDocument::Outcome{false, "choose a part in the palette first"};
    }
    const std::size_t index = *selection.part;
    // A copy, not a reference: the commits below change the catalogue, and the id and name are
    // compared with what they were before this step.
    const SpritePart part = document.getParts()[index];
    EditTransaction transaction(document);
    bool changed = false;
    if (values.name != part.getName()) {
        const EditorDocument::Outcome renamed =
            document.commit(document.catalogueEdits().rename(index, values.name));
        // A rename is only tried when the name differs, so one that changes nothing was refused
        // and ends the step.
        if (!renamed.changed) {
            return renamed;
        }
        changed = true;
    }
    const EditorDocument::Outcome cell = document.commit(document.catalogueEdits().setCell(
        index, values.sheet, values.column, values.row, values.width, values.height));
    // The cell is committed every time; any message it gives ends the method before keep.
    if (!cell.message.empty()) {
        return cell;
    }
    changed = changed || cell.changed;
    EditorDocument::Outcome id;
    if (values.id != part.getId()) {
        const std::vector<EditorDocument::SlotPlace> users =
            document.catalogueEdits().whereUsed(part.getId());
        bool updateSprites = false;
        // An id the document refuses is refused before anything is asked.
        const bool fits = values.id >= std::numeric_limits<std::int32_t>::min() &&
                          values.id <= std::numeric_limits<std::int32_t>::max();
        // The question is only asked when the new id fits, some slots use the old id and this
        // record is the one that lookups of its id find.
        if (fits && !users.empty() && document.isPartFound(index)) {
            const std::optional<bool> answer = ask(users.size(), part.getId());
            // Cancelling returns before keep, so a rename and cell already committed in this step
            // are not kept either.
            if (!answer) {
                return EditorDocument::Outcome{false, "nothing changed: the id question was cancelled"};
            }
            updateSprites = *answer;
        }
        // updateSprites stays false when nothing was asked.
        id = document.commit(document.catalogueEdits().changeId(index, values.id, updateSprites));
        if (!id.changed) {
            return id;
        }
        changed = true;
    }
    transaction.keep();
    // The message is the id edit's; it is empty when the id was left as it was.
    return EditorDocument::Outcome{changed, id.message};
}

} // namespace partsprite
