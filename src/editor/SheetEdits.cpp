/*
 * Works out the changes to the datafile's picture entries as ProposedEdit values and applies none
 * of them. Each public method first checks that the datafile could be read, then checks the sheet
 * index where one is given, then imports the picture, and returns a refusal at the first check
 * that fails. An accepted edit carries entry changes that hold the old and the new entry, plus
 * part changes when sheet indices shift. The selection after the edit is the current one. Entry 0
 * is the background, and sheets are the entries from 1 up that hold bitmaps.
 */
#include "editor/SheetEdits.h"

#include "folder/PictureImport.h"
#include "folder/SheetRefusal.h"

#include <allegro.h>

#include <utility>

namespace partsprite {

// Every public method calls this first, so no edit is worked out from entries that failed to load.
std::optional<ProposedEdit> SheetEdits::refusedWithoutDatafile() const {
    if (error.empty()) {
        return std::nullopt;
    }
    return ProposedEdit::refused("the pictures of " + name + " cannot be changed: " + error);
}

// The sign is tested before the size_t cast, so a negative index cannot wrap into a valid one.
// With 3 entries, sheets 1 and 2 pass, while 0 and 3 are refused.
std::optional<ProposedEdit> SheetEdits::refusedAsSheet(int sheet, bool background) const {
    const std::size_t count = datafile.entries.size();
    if (sheet >= 1 && static_cast<std::size_t>(sheet) < count &&
        datafile.entries[static_cast<std::size_t>(sheet)].type == DAT_BITMAP) {
        return std::nullopt;
    }
    return ProposedEdit::refused(SheetRefusal::notASheet(std::to_string(sheet), name, count, background));
}

// No index is given, so only the datafile check applies before the import.
ProposedEdit SheetEdits::add(const std::string& picture) const {
    if (auto refusal = refusedWithoutDatafile()) {
        return *refusal;
    }
    ImportedPicture imported;
    // An empty problem string means the import filled `imported`; any other string is shown as the
    // refusal.
    if (const std::string problem = importPicture(picture, imported); !problem.empty()) {
        return ProposedEdit::refused(problem);
    }
    ProposedEdit proposed;
    // The new sheet goes at the end, so its index is the current entry count: with entries 0 to 2
    // it becomes sheet 3.
    const std::size_t at = datafile.entries.size();
    proposed.edit.entryChanges.push_back(
        {DocumentEdit::Kind::insert,
         at,
         {},
         DatafileContents::bitmapEntry(imported.bitmap.get(), imported.name, imported.origin,
                                       datafile.packsNewEntries())});
    // No part index moves when a sheet is appended, so the selection carries over as it is.
    proposed.edit.selectionAfter = selection;
    proposed.message = "added " + picture + " as sheet " + std::to_string(at);
    return proposed;
}

ProposedEdit SheetEdits::replace(int sheet, const std::string& picture) const {
    if (auto refusal = refusedWithoutDatafile()) {
        return *refusal;
    }
    if (auto refusal = refusedAsSheet(sheet, true)) {
        return *refusal;
    }
    ImportedPicture imported;
    if (const std::string problem = importPicture(picture, imported); !problem.empty()) {
        return ProposedEdit::refused(problem);
    }
    const auto at = static_cast<std::size_t>(sheet);
    ProposedEdit proposed;
    // The new entry takes the old entry's packed flag, while add and the background take the
    // datafile's default for new entries.
    proposed.edit.entryChanges.push_back(
        {DocumentEdit::Kind::replace, at, datafile.entries[at],
         DatafileContents::bitmapEntry(imported.bitmap.get(), imported.name, imported.origin,
                                       datafile.entries[at].packed)});
    proposed.edit.selectionAfter = selection;
    proposed.message = "replaced sheet " + std::to_string(at) + " with " + picture;
    return proposed;
}

ProposedEdit SheetEdits::remove(int sheet) const {
    if (auto refusal = refusedWithoutDatafile()) {
        return *refusal;
    }
    if (auto refusal = refusedAsSheet(sheet, false)) {
        return *refusal;
    }
    const auto at = static_cast<std::size_t>(sheet);
    // Any part whose sheet index equals this one blocks the removal, and every such name goes into
    // the refusal.
    std::vector<std::string> users;
    for (const SpritePart& part : parts) {
        if (part.getSheetIndex() == at) {
            users.push_back(part.getName());
        }
    }
    if (!users.empty()) {
        return ProposedEdit::refused(SheetRefusal::stillUsed(at, users));
    }
    ProposedEdit proposed;
    DocumentEdit& edit = proposed.edit;
    edit.entryChanges.push_back({DocumentEdit::Kind::erase, at, datafile.entries[at], {}});
    // The later entries move down one, and the parts on them with them.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].getSheetIndex() > at) {
            SpritePart moved = parts[i];
            // The index is above `at`, which is at least 1, so it never drops below 1: with sheet
            // 2 removed, a part on sheet 4 moves to sheet 3.
            moved.setSheetIndex(static_cast<std::uint16_t>(moved.getSheetIndex() - 1));
            // The change names the part by its catalogue position i and holds both its old and its
            // new copy.
            edit.partChanges.push_back({DocumentEdit::Kind::replace, i, parts[i], moved});
        }
    }
    edit.selectionAfter = selection;
    proposed.message = "removed sheet " + std::to_string(at);
    return proposed;
}

// No sheet index is checked, because the target is always entry 0.
ProposedEdit SheetEdits::replaceBackground(const std::string& picture) const {
    if (auto refusal = refusedWithoutDatafile()) {
        return *refusal;
    }
    ImportedPicture imported;
    if (const std::string problem = importPicture(picture, imported); !problem.empty()) {
        return ProposedEdit::refused(problem);
    }
    // A picture below the required size is refused before any entry is built; a larger picture is
    // kept whole.
    if (imported.bitmap->w < SheetRefusal::backgroundWidth ||
        imported.bitmap->h < SheetRefusal::backgroundHeight) {
        return ProposedEdit::refused(
            SheetRefusal::backgroundTooSmall(picture, imported.bitmap->w, imported.bitmap->h));
    }
    ProposedEdit proposed;
    DatafileEntry entry = DatafileContents::bitmapEntry(imported.bitmap.get(), imported.name, imported.origin,
                                                        datafile.packsNewEntries());
    // An empty datafile gets the background inserted as entry 0; otherwise entry 0 is replaced,
    // whatever type it held.
    if (datafile.entries.empty()) {
        proposed.edit.entryChanges.push_back({DocumentEdit::Kind::insert, 0, {}, std::move(entry)});
    } else {
        proposed.edit.entryChanges.push_back(
            {DocumentEdit::Kind::replace, 0, datafile.entries[0], std::move(entry)});
    }
    proposed.edit.selectionAfter = selection;
    proposed.message = "replaced the background with " + picture;
    return proposed;
}

} // namespace partsprite
