/*
 * Works out edits to the part catalogue and to the sprite slots that name parts by id, reading
 * parts, sprites and the selection through const references and changing none of them. Each method
 * returns a ProposedEdit: either a refusal with its reason, or catalogue changes in `partChanges`,
 * sprite changes in `changes`, the selection afterwards and a message. All checks run before
 * anything is recorded. A change that leaves a record equal to the old one is left out, so
 * renaming a part to its own name gives an empty edit. `changeId` and `remove` share
 * `replacePartId`, which rewrites slot ids in copies of the sprites.
 */
#include "editor/CatalogueEdits.h"

#include "data/RecordReader.h"
#include "editor/NextFreeId.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

namespace partsprite {

namespace {

// A word the loader would read as numbers: signs, digits and commas only, with a digit.
bool looksLikeNumber(const std::string& name) {
    // "12" and "-3,4" give true, "+,-" gives false for want of a digit, and "a1" gives false at
    // its first letter.
    bool digit = false;
    for (const char c : name) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '+' && c != '-' && c != ',') {
            return false;
        }
    }
    return digit;
}

bool inField(std::int64_t value) {
    // The range of the 16-bit fields the setters take, checked before each narrowing cast below so
    // no value wraps.
    return value >= 0 && value <= std::numeric_limits<std::uint16_t>::max();
}

} // namespace

std::vector<SlotPlace> CatalogueEdits::whereUsed(std::int32_t partId) const {
    std::vector<SlotPlace> places;
    for (std::size_t s = 0; s < sprites.size(); ++s) {
        const Sprite& sprite = sprites[s];
        // Every matching slot is listed, so a sprite that uses the part twice appears twice.
        for (int i = 0; i < sprite.getPartCount(); ++i) {
            if (sprite.getPartIds()[i] == partId) {
                places.push_back(SlotPlace{s, i});
            }
        }
    }
    return places;
}

std::string CatalogueEdits::nameProblem(const std::string& name) {
    // The checks run in order and the first failing one gives the reason: "a b" is refused for its
    // blank before any digit test.
    if (name.empty()) {
        return "a part needs a name: an empty one is saved as an empty line, which the loader skips";
    }
    if (std::any_of(name.begin(), name.end(), RecordReader::isWhiteSpace)) {
        return "a name is one word: the loader ends it at the first blank and reads the rest as numbers";
    }
    if (looksLikeNumber(name)) {
        return "a name cannot be a number: the loader would take it for the record's numbers, one field off";
    }
    return {};
}

std::int32_t CatalogueEdits::nextFreeId() const {
    return partsprite::nextFreeId(parts);
}

ProposedEdit CatalogueEdits::rename(std::size_t part, const std::string& name) const {
    if (const std::string problem = nameProblem(name); !problem.empty()) {
        return ProposedEdit::refused(problem);
    }
    SpritePart renamed = parts[part];
    renamed.setName(name);
    ProposedEdit proposed;
    proposed.edit.selectionAfter = selection;
    if (!(renamed == parts[part])) {
        proposed.edit.partChanges.push_back({DocumentEdit::Kind::replace, part, parts[part], renamed});
    }
    return proposed;
}

ProposedEdit CatalogueEdits::setCell(std::size_t part, std::int64_t sheet, std::int64_t column,
                                     std::int64_t row, std::int64_t width, std::int64_t height) const {
    // All five values are checked before any is set, so width 70000 refuses the edit with nothing
    // changed.
    for (const std::int64_t value : {sheet, column, row, width, height}) {
        if (!inField(value)) {
            return ProposedEdit::refused(
                "sheet index, column, row, width and height must lie between 0 and 65535");
        }
    }
    SpritePart changed = parts[part];
    changed.setSheetIndex(static_cast<std::uint16_t>(sheet));
    changed.setColumn(static_cast<std::uint16_t>(column));
    changed.setRow(static_cast<std::uint16_t>(row));
    changed.setWidth(static_cast<std::uint16_t>(width));
    changed.setHeight(static_cast<std::uint16_t>(height));
    ProposedEdit proposed;
    proposed.edit.selectionAfter = selection;
    if (!(changed == parts[part])) {
        proposed.edit.partChanges.push_back({DocumentEdit::Kind::replace, part, parts[part], changed});
    }
    return proposed;
}

ProposedEdit CatalogueEdits::repoint(std::size_t part, int sheet, int column, int row) const {
    // The int arguments widen to 64 bits, so a negative sheet, column or row reaches the range
    // check in setCell and is refused there.
    return setCell(part, sheet, column, row, parts[part].getWidth(), parts[part].getHeight());
}

ProposedEdit CatalogueEdits::changeId(std::size_t part, std::int64_t id, bool updateSprites) const {
    // Checked on the 64-bit value before narrowing, so an out-of-range id is refused rather than
    // wrapped.
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) {
        return ProposedEdit::refused("a part id must lie between -2147483648 and 2147483647");
    }
    const std::int32_t oldId = parts[part].getId();
    const auto newId = static_cast<std::int32_t>(id);
    if (newId == oldId) {
        return {};
    }
    ProposedEdit proposed;
    DocumentEdit& edit = proposed.edit;
    edit.selectionAfter = selection;
    SpritePart changed = parts[part];
    changed.setId(newId);
    edit.partChanges.push_back({DocumentEdit::Kind::replace, part, parts[part], changed});
    std::size_t updated = 0;
    if (updateSprites) {
        // Without updateSprites the slots keep the old id and the count stays 0, leaving the
        // message empty.
        updated = replacePartId(oldId, newId, edit);
    }
    std::string& message = proposed.message;
    message = updateSprites ? std::to_string(updated) + " slots now use part " + std::to_string(newId) : "";
    // Runs over the parts before the change; the part being changed still holds oldId, which
    // differs from newId, so it never matches itself.
    if (std::any_of(parts.begin(), parts.end(),
                    [newId](const SpritePart& other) { return other.getId() == newId; })) {
        message += (message.empty() ? "" : "; ") + std::string("another part has the id ") +
                   std::to_string(newId) + " too: the program finds the later one";
    }
    return proposed;
}

ProposedEdit CatalogueEdits::remove(std::size_t part, std::optional<std::int32_t> replacement) const {
    const std::int32_t id = parts[part].getId();
    // The count includes the part being removed, so more than 1 means another part keeps the id
    // and its slots still find a part.
    const bool idStays = std::count_if(parts.begin(), parts.end(),
                                       [id](const SpritePart& other) { return other.getId() == id; }) > 1;
    const std::vector<SlotPlace> users = whereUsed(id);
    ProposedEdit proposed;
    DocumentEdit& edit = proposed.edit;
    edit.partChanges.push_back({DocumentEdit::Kind::erase, part, parts[part], SpritePart()});
    std::string& message = proposed.message;
    message = "part " + std::to_string(id) + " deleted";
    // A replacement is needed only when slots use the id and no other part holds it; the
    // replacement must be another catalogue id, not the one going away.
    if (!users.empty() && !idStays) {
        if (!replacement) {
            return ProposedEdit::refused(std::to_string(users.size()) + " slots use part " +
                                         std::to_string(id) + ": choose a part to put in its place first");
        }
        const bool known = std::any_of(parts.begin(), parts.end(), [&](const SpritePart& other) {
            return other.getId() == *replacement && other.getId() != id;
        });
        if (!known) {
            return ProposedEdit::refused(
                "the part to put in its place must be another part of the catalogue");
        }
        replacePartId(id, *replacement, edit);
        message +=
            "; its " + std::to_string(users.size()) + " slots now use part " + std::to_string(*replacement);
    } else if (!users.empty()) {
        message += "; its slots now find the other part with that id";
    }
    edit.selectionAfter = selection;
    edit.selectionAfter.part =
        parts.size() > 1 ? std::optional<std::size_t>(std::min(part, parts.size() - 2)) : std::nullopt;
    return proposed;
}

std::size_t CatalogueEdits::replacePartId(std::int32_t from, std::int32_t to, DocumentEdit& edit) const {
    std::size_t replaced = 0;
    for (std::size_t s = 0; s < sprites.size(); ++s) {
        // Each sprite is copied, changed and compared with its record, so only sprites that really
        // changed enter the edit.
        Sprite sprite = sprites[s];
        for (int i = 0; i < sprite.getPartCount(); ++i) {
            if (sprite.getPartIds()[i] == from) {
                sprite.setPartId(static_cast<std::size_t>(i), to);
                ++replaced;
            }
        }
        if (!(sprite == sprites[s])) {
            edit.changes.push_back({DocumentEdit::Kind::replace, s, sprites[s], sprite});
        }
    }
    return replaced;
}

ProposedEdit CatalogueEdits::make(int sheet, const std::vector<GridCell>& cells, int width, int height,
                                  const std::string& baseName) const {
    if (cells.empty()) {
        return ProposedEdit::refused("no cell to make a part of");
    }
    // The check runs on the base name plus "1", the first name made from it: base "-" gives "-1",
    // refused as a number. An empty base gives "1", also a problem, but the ternary then asks for
    // a base name instead.
    if (const std::string problem = nameProblem(baseName + "1"); !problem.empty() || baseName.empty()) {
        return ProposedEdit::refused(baseName.empty() ? "type a base name for the new parts first" : problem);
    }
    if (!inField(sheet) || !inField(width) || !inField(height) || width == 0 || height == 0) {
        return ProposedEdit::refused("cells must be 1 to 65535 pixels wide and high, on sheets 0 to 65535");
    }
    // Only the existing names are collected; the numbers below only rise, so the new names cannot
    // repeat one another.
    std::unordered_set<std::string> names;
    for (const SpritePart& part : parts) {
        names.insert(part.getName());
    }
    ProposedEdit proposed;
    DocumentEdit& edit = proposed.edit;
    std::int32_t id = nextFreeId();
    int number = 1;
    for (const GridCell& cell : cells) {
        // One bad cell refuses the whole batch, including parts already built for earlier cells.
        if (!inField(cell.column) || !inField(cell.row)) {
            return ProposedEdit::refused("a cell's column and row must lie between 0 and 65535");
        }
        // With "arm1" and "arm2" taken, two cells become "arm3" and "arm4"; with only "arm2"
        // taken, they become "arm1" and "arm3".
        while (names.count(baseName + std::to_string(number)) > 0) {
            ++number;
        }
        SpritePart part;
        part.setName(baseName + std::to_string(number++));
        part.setId(id);
        part.setSheetIndex(static_cast<std::uint16_t>(sheet));
        part.setColumn(static_cast<std::uint16_t>(cell.column));
        part.setRow(static_cast<std::uint16_t>(cell.row));
        part.setWidth(static_cast<std::uint16_t>(width));
        part.setHeight(static_cast<std::uint16_t>(height));
        edit.partChanges.push_back(
            {DocumentEdit::Kind::insert, parts.size() + edit.partChanges.size(), SpritePart(), part});
        // Ids count up from the next free one and stop at the 32-bit maximum rather than wrapping.
        id = id < std::numeric_limits<std::int32_t>::max() ? id + 1 : id;
    }
    edit.selectionAfter = selection;
    // The selection moves to the first new part.
    edit.selectionAfter.part = parts.size();
    proposed.message = std::to_string(cells.size()) + (cells.size() == 1 ? " part made" : " parts made");
    return proposed;
}

} // namespace partsprite
