/*
 * Holds the editor's working copy of one folder's part, sprite, animation, pivot and variant
 * records and of its datafile entries, and every path by which they change. Edits arrive as
 * DocumentEdit values through commit, which applies them forwards and then adds them to an open
 * transaction or pushes them on the history. Undo and redo replay history steps through the same
 * apply, which rebuilds the part catalogue and the loaded datafile when their lists changed and
 * marks what changed in a ChangeMask that the views collect with takeChanges. Save writes through
 * FolderOnDisk under a folder lock and then checks the written texts again for findings.
 */
#include "editor/EditorDocument.h"

#include "folder/FolderRecords.h"
#include "folder/RecordsView.h"

#include "data/FolderLock.h"
#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "data/SaveTarget.h"
#include "data/SpriteList.h"
#include "data/StagedFile.h"
#include "editor/CatalogueEdits.h"
#include "editor/MaskOnlyCells.h"
#include "editor/NextFreeId.h"
#include "editor/QuietLoads.h"
#include "editor/RecordStarts.h"
#include "editor/SheetEdits.h"
#include "editor/SlotOffsets.h"
#include "editor/SpriteEdits.h"
#include "folder/BoundedLoad.h"
#include "folder/FindingReport.h"
#include "folder/FolderCheck.h"
#include "folder/FolderOnDisk.h"
#include "platform/DatafileEntries.h"
#include "sprite/SheetCell.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace partsprite {

// Reads each text file in FolderFiles row order, noting where each record starts, then takes the
// loaded records, reads the datafile entries and runs the opening check. The datafile keeps no
// entries when its read fails.
EditorDocument::EditorDocument(DataFiles toEdit, DATAFILE* loadedData)
    : files(std::move(toEdit)), data(loadedData), openedData(loadedData) {
    const QuietLoads quiet;
    std::vector<FolderCheck::Text> opened;
    FolderRecords loaded;
    for (std::size_t i = 0; i < FolderFiles::textCount; ++i) {
        const FolderFile& file = FolderFiles::rows()[i];
        const std::string& name = files.*file.path;
        RecordStarts starts(maxPaddingRecords);
        RecordReader reader = RecordReader::fromFile(name.c_str());
        // Only this load fills `loaded`; the load in refreshFindings passes null and only notes
        // record starts.
        file.load(reader, starts, &loaded);
        // filePlaces maps a line and column of each file back to a record, which placeOf uses; it
        // is indexed like FolderFiles::rows().
        filePlaces[i] = RecordPlaces(starts, reader.text());
        std::error_code ignored;
        opened.push_back(
            FolderCheck::Text{file.path, !std::filesystem::exists(name, ignored) && !file.optional, {}});
    }
    parts = std::move(loaded.parts);
    sprites = std::move(loaded.sprites);
    animations = std::move(loaded.animations);
    pivots = std::move(loaded.pivots);
    variants = std::move(loaded.variants);
    rebuildCatalogue();
    if (!sprites.empty()) {
        selection.sprite = 0;
    }
    // When the read fails, the entries are cleared rather than left half read.
    const bool datafileRead = datafile.read(files.data, datafileError);
    if (!datafileRead) {
        datafile = {};
    }
    disk = FolderOnDisk(savedNames(), files.data);
    disk.open(datafileRead);
    FolderCheck check(files, data);
    check.checkOpened(opened);
    takeFindings(std::move(check.findings));
    // What the loaders made of the text can only be lost by the first save over each file.
    for (const Finding& finding : findings) {
        for (std::size_t i = 0; i < FolderFiles::textCount; ++i) {
            // A finding is tied to a file by comparing its path with each row's path, so its loss
            // is noted against that row.
            if (finding.fromReading && finding.file == files.*FolderFiles::rows()[i].path) {
                disk.addLoss(i, findingLine(finding));
            }
        }
    }
    // The findings now match the records as read, before any edit.
    findingsOf = editRevision;
}

// True only for the last record carrying sprite `index`'s id, which is the one chooseFrame's
// backward search finds. The id-to-last-index map is rebuilt only when `revision` has moved. For
// example, with ids 4, 7, 4 in the list, index 2 is found and index 0 is not; an index out of
// range gives false.
bool EditorDocument::isFound(std::size_t index) const {
    if (foundRevision != revision) {
        lastWithId.clear();
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            lastWithId[sprites[i].getId()] = i;
        }
        foundRevision = revision;
    }
    const auto found = index < sprites.size() ? lastWithId.find(sprites[index].getId()) : lastWithId.end();
    return found != lastWithId.end() && found->second == index;
}

void EditorDocument::selectSprite(std::size_t index) {
    // Choosing the sprite already selected, with no slot selected, changes nothing and marks
    // nothing.
    if (index >= sprites.size() || (selection.sprite == index && selection.slot == -1)) {
        return;
    }
    selection.sprite = index;
    // A new sprite always starts with no slot selected, because the old slot number may not exist
    // in it.
    selection.slot = -1;
    touch(ChangeMask::selection);
}

void EditorDocument::selectSlot(int slot) {
    if (!selection.sprite) {
        return;
    }
    const int inUse = sprites[*selection.sprite].getPartCount();
    // An out-of-range slot means no slot: in a sprite using 3 parts, slot 5 and slot -2 both
    // become -1.
    const int chosen = slot >= 0 && slot < inUse ? slot : -1;
    if (chosen != selection.slot) {
        selection.slot = chosen;
        touch(ChangeMask::selection);
    }
}

void EditorDocument::assemble(Sprite& record) const {
    record.assembleQuietly(*catalogue);
}

// Assembles a copy of the sprite so the stored record stays as the file has it. Each box sits at
// the assembled part's x and y and is twice the part's width and height. A box's last field tells
// whether the catalogue holds that slot's part id. An out-of-range index gives no boxes.
std::vector<EditorDocument::SlotBox> EditorDocument::slotBoxes(std::size_t index) const {
    std::vector<SlotBox> boxes;
    if (index >= sprites.size()) {
        return boxes;
    }
    Sprite assembled = sprites[index];
    assemble(assembled);
    for (std::size_t i = 0; i < assembled.getPartCount(); ++i) {
        SpritePart& part = *assembled.getPart(i);
        boxes.push_back(SlotBox{Point{part.getX(), part.getY()}, 2 * part.getWidth(), 2 * part.getHeight(),
                                catalogue->find(assembled.getPartIds()[i]) != nullptr});
    }
    return boxes;
}

int EditorDocument::slotAt(Point point) const {
    if (!selection.sprite) {
        return -1;
    }
    const std::vector<SlotBox> boxes = slotBoxes(*selection.sprite);
    // The search runs from the last slot down, so where boxes overlap, the highest-numbered slot
    // under the point wins. Boxes include their left and top edges but not their right and bottom
    // ones.
    for (std::size_t i = boxes.size(); i-- > 0;) {
        const SlotBox& box = boxes[i];
        if (point.x >= box.corner.x && point.x < box.corner.x + box.width && point.y >= box.corner.y &&
            point.y < box.corner.y + box.height) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Gives the colour of the pixel under `point` on the selected sprite. It tries the slots from the
// highest down and skips any slot whose sheet entry is not a bitmap or whose cell gives no source.
// It gives nothing when no datafile is loaded, no sprite is selected, or every pixel found is the
// mask colour.
std::optional<RgbColour> EditorDocument::colourAt(Point point) const {
    if (!selection.sprite || data == nullptr) {
        return std::nullopt;
    }
    Sprite assembled = sprites[*selection.sprite];
    assemble(assembled);
    // From the topmost slot down: where a slot's pixel is the mask, the one under it shows.
    const std::vector<SlotBox> boxes = slotBoxes(*selection.sprite);
    for (std::size_t i = boxes.size(); i-- > 0;) {
        const SlotBox& box = boxes[i];
        if (point.x < box.corner.x || point.x >= box.corner.x + box.width || point.y < box.corner.y ||
            point.y >= box.corner.y + box.height) {
            continue;
        }
        const SpritePart& part = *assembled.getPart(i);
        const DATAFILE* entry = DatafileEntries::find(data, part.getSheetIndex());
        if (entry == nullptr || entry->type != DAT_BITMAP || entry->dat == nullptr) {
            continue;
        }
        auto* sheet = static_cast<BITMAP*>(entry->dat);
        const int depth = bitmap_color_depth(sheet);
        // The cell's origin is its column and row times the part's size, computed in 64 bits so
        // the products cannot overflow: column 3 of a 16-wide part starts at x 48.
        const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * part.getWidth(),
                             static_cast<std::int64_t>(part.getRow()) * part.getHeight(), part.getWidth(),
                             part.getHeight()};
        // A cell leaving its sheet draws nothing, as in the program.
        if (cell.sourceFor(data, part.getSheetIndex(), depth) == nullptr) {
            continue;
        }
        // Screen offsets are halved because boxes are drawn at twice the part's size. A point 7 to
        // the right of the box corner reads sheet column cell.x + 3.
        const int pixel = getpixel(sheet, static_cast<int>(cell.x) + (point.x - box.corner.x) / 2,
                                   static_cast<int>(cell.y) + (point.y - box.corner.y) / 2);
        const RgbColour colour{static_cast<std::uint8_t>(getr_depth(depth, pixel)),
                               static_cast<std::uint8_t>(getg_depth(depth, pixel)),
                               static_cast<std::uint8_t>(getb_depth(depth, pixel))};
        if (colour != RgbColour::mask) {
            return colour;
        }
    }
    return std::nullopt;
}

SpriteEdits EditorDocument::spriteEdits() const {
    return SpriteEdits(sprites, *catalogue, selection);
}

PivotEdits EditorDocument::pivotEdits() const {
    return PivotEdits(pivots, sprites, selection);
}

VariantEdits EditorDocument::variantEdits() const {
    return VariantEdits(variants, parts, selection, variantChoice);
}

void EditorDocument::chooseVariant(std::optional<std::size_t> index) {
    // An index past the end means no variant. Only a real change marks anything, and
    // touchVariantChoice leaves the edit revision, and so the findings, alone.
    const std::optional<std::size_t> chosen = index && *index < variants.size() ? index : std::nullopt;
    if (chosen != variantChoice.variant) {
        variantChoice.variant = chosen;
        touchVariantChoice();
    }
}

void EditorDocument::showVariant(bool shown) {
    if (shown != variantChoice.shown) {
        variantChoice.shown = shown;
        touchVariantChoice();
    }
}

const Variant* EditorDocument::shownVariant() const {
    // A variant is shown only when one is both chosen and switched on.
    return variantChoice.shown && variantChoice.variant ? &variants[*variantChoice.variant] : nullptr;
}

// After the variant list shrinks, a choice past its end moves to the last variant, or to none when
// the list is empty. For example, choice 4 with 3 variants becomes 2.
void EditorDocument::keepVariantInRange() {
    if (variantChoice.variant && *variantChoice.variant >= variants.size()) {
        variantChoice.variant =
            variants.empty() ? std::nullopt : std::optional<std::size_t>(variants.size() - 1);
    }
}

// Searches the pivot records from the last one back, so the last sprite record for this id that
// yields a pivot wins. Records whose pivot() is empty are passed over, and a sprite with none gets
// a default Pivot.
Pivot EditorDocument::pivotOf(std::size_t index) const {
    const std::int32_t id = sprites[index].getId();
    for (auto it = pivots.rbegin(); it != pivots.rend(); ++it) {
        if (it->isSprite() && it->spriteId == id) {
            if (const std::optional<Pivot> pivot = it->pivot()) {
                return *pivot;
            }
        }
    }
    return Pivot{};
}

// Gives the pivot as an offset from the first slot's corner, worked out over the box bounding
// every slot. The first slot is always at 0,0, so left and top start at 0 or less.
std::optional<EditorDocument::Point> EditorDocument::pivotPoint(std::size_t index) const {
    const std::vector<SlotBox> boxes = slotBoxes(index);
    if (boxes.empty()) {
        return std::nullopt;
    }
    // The slots from the root's corner: the screen's places are 16 bits without sign, so a slot
    // above or left of the root wraps there, and its distance is taken back to 16 bits with one.
    const Point root = boxes.front().corner;
    const auto fromRoot = [](int place, int rootPlace) {
        // For example, a root at x 10 and a slot that wrapped to 65530 give 65520 as 16 bits
        // without sign, which becomes -16 with a sign.
        return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(place - rootPlace)));
    };
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int x = fromRoot(boxes[i].corner.x, root.x);
        const int y = fromRoot(boxes[i].corner.y, root.y);
        left = i == 0 ? x : std::min(left, x);
        top = i == 0 ? y : std::min(top, y);
        right = i == 0 ? x + boxes[i].width : std::max(right, x + boxes[i].width);
        bottom = i == 0 ? y + boxes[i].height : std::max(bottom, y + boxes[i].height);
    }
    const Pivot pivot = pivotOf(index);
    // Rounds down rather than toward zero, so that -2.5 becomes -3 and points left of or above the
    // root land on the right pixel.
    return Point{static_cast<int>(std::floor(pivot.pointX(left, right - left))),
                 static_cast<int>(std::floor(pivot.pointY(top, bottom - top)))};
}

std::optional<EditorDocument::Point> EditorDocument::pivotPlace(std::size_t index) const {
    const std::optional<Point> point = pivotPoint(index);
    if (!point) {
        return std::nullopt;
    }
    // Adds the root's corner back, turning the offset into a screen place.
    const Point root = slotBoxes(index).front().corner;
    return Point{root.x + point->x, root.y + point->y};
}

AnimationEdits EditorDocument::animationEdits() const {
    return AnimationEdits(animations, sprites, selection, choice);
}

void EditorDocument::chooseAnimation(std::optional<std::size_t> index) {
    const std::optional<std::size_t> chosen = index && *index < animations.size() ? index : std::nullopt;
    // Choosing an animation always clears the frame, so choosing the same animation again still
    // marks a change when a frame was chosen.
    if (chosen != choice.animation || choice.frame != -1) {
        choice = AnimationChoice{chosen, -1};
        touch(ChangeMask::animations | ChangeMask::selection);
    }
}

void EditorDocument::chooseFrame(int frame) {
    if (!choice.animation) {
        return;
    }
    const Animation& animation = animations[*choice.animation];
    // An out-of-range frame means no frame. The change is marked even when the frame stays the
    // same.
    choice.frame = frame >= 0 && static_cast<std::size_t>(frame) < animation.frames.size() ? frame : -1;
    touch(ChangeMask::animations | ChangeMask::selection);
    if (choice.frame < 0) {
        return;
    }
    // The record that the frame's id finds, as the lookup of the animation does.
    const std::int32_t id = animation.frames[static_cast<std::size_t>(choice.frame)].spriteId;
    // Searches from the last sprite back so that, with duplicate ids, the last record is selected.
    // When no sprite has the id, the selection stays.
    for (std::size_t i = sprites.size(); i-- > 0;) {
        if (sprites[i].getId() == id) {
            selectSprite(i);
            return;
        }
    }
}

std::uint16_t EditorDocument::frameDuration(std::size_t index, std::size_t frame) const {
    return animations[index].frames[frame].ticks;
}

// Pulls the choices back into range after the animations changed: first the animation, as for
// variants, then the frame, to the last frame. For example, frame 5 of a 3-frame animation becomes
// 2, and with no animation or no frames the frame becomes -1.
void EditorDocument::keepChoiceInRange() {
    if (choice.animation && *choice.animation >= animations.size()) {
        choice.animation =
            animations.empty() ? std::nullopt : std::optional<std::size_t>(animations.size() - 1);
    }
    const int frames = choice.animation ? static_cast<int>(animations[*choice.animation].frames.size()) : 0;
    if (choice.frame >= frames) {
        choice.frame = frames - 1;
    }
}

std::optional<EditorDocument::Outcome> EditorDocument::refusedWithout(Needs needs) const {
    // Choosing a part needs no sprite. An action that needs a slot, asked without a sprite, is
    // told to select a slot, since that comes after selecting the sprite.
    if (!selection.sprite && needs != Needs::part) {
        return Outcome{false, needs == Needs::slot ? "select a slot first" : "select a sprite first"};
    }
    if (needs == Needs::slot && selection.slot < 0) {
        return Outcome{false, "select a slot first"};
    }
    if (needs == Needs::part && !selection.part) {
        return Outcome{false, "choose a part first"};
    }
    return std::nullopt;
}

namespace {

// Applies `changes` to `records`, forwards with the values after or backwards with the values before.
template <class Record>
void applyChanges(std::vector<Record>& records, const std::vector<DocumentEdit::Change<Record>>& changes,
                  bool forwards) {
    const auto applyOne = [&records, forwards](const DocumentEdit::Change<Record>& change) {
        using Kind = DocumentEdit::Kind;
        const auto at = records.begin() + static_cast<std::ptrdiff_t>(change.index);
        if (change.kind == Kind::replace) {
            records[change.index] = forwards ? change.after : change.before;
        } else if ((change.kind == Kind::insert) == forwards) {
            records.insert(at, forwards ? change.after : change.before);
        } else {
            records.erase(at);
        }
    };
    // Each change's index is the one in force when it applied, so going backwards in reverse order
    // sees each list as it was just after that change.
    if (forwards) {
        std::for_each(changes.begin(), changes.end(), applyOne);
    } else {
        std::for_each(changes.rbegin(), changes.rend(), applyOne);
    }
}

} // namespace

// Applies every list in DocumentEdit's order going forwards and in the reverse order going
// backwards. It then pulls the choices into range, rebuilds the catalogue and the loaded datafile
// only when their lists changed, and gives back the datafile's problem, or empty words.
std::string EditorDocument::apply(const DocumentEdit& edit, bool forwards) {
    if (forwards) {
        applyChanges(datafile.entries, edit.entryChanges, true);
        applyChanges(parts, edit.partChanges, true);
        applyChanges(sprites, edit.changes, true);
        applyChanges(animations, edit.animationChanges, true);
        applyChanges(pivots, edit.pivotChanges, true);
        applyChanges(variants, edit.variantChanges, true);
    } else {
        applyChanges(variants, edit.variantChanges, false);
        applyChanges(pivots, edit.pivotChanges, false);
        applyChanges(animations, edit.animationChanges, false);
        applyChanges(sprites, edit.changes, false);
        applyChanges(parts, edit.partChanges, false);
        applyChanges(datafile.entries, edit.entryChanges, false);
    }
    if (!edit.animationChanges.empty()) {
        keepChoiceInRange();
    }
    if (!edit.variantChanges.empty()) {
        keepVariantInRange();
    }
    if (!edit.partChanges.empty()) {
        rebuildCatalogue();
    }
    std::string dataProblem;
    if (!edit.entryChanges.empty()) {
        // Set going either way, so the next save writes the datafile whenever its entries were
        // touched, even if an undo brought them back.
        datafileEdited = true;
        dataProblem = rebuildData();
    }
    const Selection& now = forwards ? edit.selectionAfter : edit.selectionBefore;
    touch((edit.entryChanges.empty() ? 0u : ChangeMask::sheets) |
          (edit.partChanges.empty() ? 0u : ChangeMask::catalogue) |
          (edit.changes.empty() ? 0u : ChangeMask::records) |
          (edit.animationChanges.empty() ? 0u : ChangeMask::animations) |
          (edit.pivotChanges.empty() ? 0u : ChangeMask::pivots) |
          (edit.variantChanges.empty() ? 0u : ChangeMask::variants) |
          (now == selection ? 0u : ChangeMask::selection) | ChangeMask::saved);
    selection = now;
    return dataProblem;
}

// `revision` counts every change and drives the caches of isFound and isPartFound. `editRevision`
// counts only changes to records, so selection, save and findings changes leave the findings
// current. The bits pile up until takeChanges collects them.
void EditorDocument::touch(unsigned what) {
    ++revision;
    if ((what & (ChangeMask::records | ChangeMask::catalogue | ChangeMask::animations | ChangeMask::sheets |
                 ChangeMask::pivots | ChangeMask::variants)) != 0) {
        ++editRevision;
    }
    changes.bits |= what;
}

void EditorDocument::touchVariantChoice() {
    // The views redraw as for an edit of the variants, but no record changed: the findings stand.
    ++revision;
    changes.bits |= ChangeMask::variants;
}

ChangeMask EditorDocument::takeChanges() {
    return std::exchange(changes, ChangeMask{});
}

// An empty edit changes nothing and hands the message back with `changed` false. The selection
// before is filled in here, while the selection after comes with the edit.
EditorDocument::Outcome EditorDocument::commit(DocumentEdit edit, std::string message) {
    if (edit.empty()) {
        return Outcome{false, std::move(message)};
    }
    edit.selectionBefore = selection;
    if (std::string problem = apply(edit, true); !problem.empty()) {
        // The pictures the views would draw could not be made: the edit is taken back whole.
        apply(edit, false);
        return Outcome{false, problem + "; nothing was changed"};
    }
    if (transaction) {
        // Inside a transaction, the edit joins the open step through DocumentEdit::append, and the
        // history sees nothing until the transaction ends.
        transaction->append(std::move(edit));
    } else {
        history.push(std::move(edit));
    }
    return Outcome{true, std::move(message)};
}

EditorDocument::Outcome EditorDocument::commit(ProposedEdit proposed) {
    Outcome outcome = commit(std::move(proposed.edit), std::move(proposed.message));
    // The proposed animation and variant choices are taken only when the edit went in, and are
    // pulled into range before they are kept.
    if (outcome.changed && proposed.choiceAfter) {
        choice = *proposed.choiceAfter;
        keepChoiceInRange();
    }
    if (outcome.changed && proposed.variantAfter) {
        variantChoice = *proposed.variantAfter;
        keepVariantInRange();
    }
    return outcome;
}

void EditorDocument::beginTransaction() {
    // Both selections start as the current one, so a kept transaction goes back to the selection
    // from before its first edit.
    transaction.emplace();
    transaction->selectionBefore = selection;
    transaction->selectionAfter = selection;
}

// A kept transaction goes on the history as one step. Its merge key stays `none`, so it never
// joins the step before. A transaction that is not kept is applied backwards, which returns the
// lists and the selection to where they were when it began.
void EditorDocument::endTransaction(bool keep) {
    if (!transaction) {
        return;
    }
    DocumentEdit edit = std::move(*transaction);
    // The open transaction is cleared before applying, so commit cannot add to it while it is
    // being taken back.
    transaction.reset();
    if (edit.empty()) {
        return;
    }
    if (keep) {
        history.push(std::move(edit));
    } else {
        apply(edit, false);
    }
}

void EditorDocument::rebuildCatalogue() {
    // Assembly looks parts up in a catalogue as the program has it; it is made anew from the
    // records, in file order, so its lookups find what the program's would.
    catalogue = std::make_unique<SpritePartList>();
    for (const SpritePart& part : parts) {
        catalogue->append(part);
    }
}

bool EditorDocument::undo() {
    // An open transaction is closed as kept first, so this undo takes the whole of it back.
    endTransaction(true);
    const DocumentEdit* edit = history.undo();
    if (edit == nullptr) {
        return false;
    }
    // When the step before cannot be drawn, the step is applied forwards again and the history's
    // count is set back by redo, so the document and the history agree.
    if (!apply(*edit, false).empty()) {
        // The pictures of the step before could not be made: the step stays done.
        apply(*edit, true);
        history.redo();
        return false;
    }
    return true;
}

bool EditorDocument::redo() {
    // Mirrors undo: when the step after cannot be drawn, it is taken back and counted as undone
    // again.
    endTransaction(true);
    const DocumentEdit* edit = history.redo();
    if (edit == nullptr) {
        return false;
    }
    if (!apply(*edit, true).empty()) {
        apply(*edit, false);
        history.undo();
        return false;
    }
    return true;
}

std::vector<std::string> EditorDocument::unconfirmedLosses() const {
    return disk.unconfirmedLosses();
}

// The text each file would get now, in FolderFiles row order, so its index matches filePlaces and
// the rows of `disk`.
std::vector<std::string> EditorDocument::savedTexts() const {
    std::vector<std::string> texts;
    const RecordsView records{parts, sprites, animations, pivots, variants};
    for (std::size_t i = 0; i < FolderFiles::textCount; ++i) {
        const FolderFile& file = FolderFiles::rows()[i];
        texts.push_back(file.write(records, files.*file.path));
    }
    return texts;
}

std::vector<std::string> EditorDocument::savedNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < FolderFiles::textCount; ++i) {
        names.push_back(files.*FolderFiles::rows()[i].path);
    }
    return names;
}

std::vector<std::string> EditorDocument::changedOnDisk() const {
    return disk.changedOnDisk();
}

// An optional file is left unwritten only when `disk` does not hold it, nothing is at its path
// (symlink_status sees even a broken link), and its text is a record count of 0. For example, an
// absent optional file whose list stays empty is not created.
bool EditorDocument::skipsFile(std::size_t row, const std::string& text) const {
    if (!FolderFiles::rows()[row].optional || disk.holds(row)) {
        return false;
    }
    std::error_code ignored;
    if (std::filesystem::exists(
            std::filesystem::symlink_status(files.*FolderFiles::rows()[row].path, ignored))) {
        return false;
    }
    // What the list of no records writes.
    RecordReader reader = RecordReader::fromText(text);
    std::int32_t count = 0;
    return reader.readSigned(count) && count == 0;
}

EditorDocument::Outcome EditorDocument::save(bool overwriteOutsideChanges,
                                             AllOrNothingWrite::BeforeReplace beforeReplace) {
    // Closes any open transaction as kept, so that its edits are saved and the history's saved
    // mark covers them.
    endTransaction(true);
    // Held from the look for outside changes to the last rename, so that a change by the tool (or
    // another editor) either comes before, and is seen and asked about, or waits for this save.
    const FolderLock lock(FolderLock::folderOf(files.data));
    if (lock.busy()) {
        return Outcome{false, lock.error() + "; the edits are kept"};
    }
    if (!overwriteOutsideChanges) {
        // Unless told to overwrite, changes that someone else made to the files stop the save
        // before anything is written.
        if (const std::string changed = disk.outsideChanges(); !changed.empty()) {
            return Outcome{false, changed + "; nothing was written and the edits are kept"};
        }
    }
    const std::vector<std::string> texts = savedTexts();
    std::vector<std::optional<std::string>> kept;
    for (std::size_t i = 0; i < FolderFiles::textCount; ++i) {
        // An empty entry tells disk.save to leave that file alone.
        kept.push_back(skipsFile(i, texts[i]) ? std::nullopt : std::optional<std::string>(texts[i]));
    }
    std::vector<std::string> written;
    if (const std::string failed =
            disk.save(kept, datafileEdited ? &datafile : nullptr, beforeReplace, written);
        !failed.empty()) {
        return Outcome{false, failed + "; nothing was changed and the edits are kept"};
    }
    // The saved mark and the datafile flag change only after every file was written.
    history.markSaved();
    datafileEdited = false;
    touch(ChangeMask::saved);
    refreshFindings();
    std::string names;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Joins the names as "a", "a and b", or "a, b and c".
        names += (i == 0 ? "" : i + 1 == written.size() ? " and " : ", ") + written[i];
    }
    return Outcome{true, "saved " + names + (lock.note().empty() ? "" : "; " + lock.note())};
}

void EditorDocument::reload() {
    // The open transaction is dropped without being taken back, since the whole document is
    // replaced.
    transaction.reset();
    const bool rebuilt = rebuiltData != nullptr;
    // Whether the old document had rebuilt its datafile is read before it is replaced, so the
    // fresh one loads its own entries the same way rather than using the datafile given at
    // opening.
    EditorDocument fresh(files, openedData);
    if (rebuilt) {
        // The datafile given at opening may no longer be what the disk holds.
        fresh.rebuildData();
    }
    *this = std::move(fresh);
    // Every view is told everything changed, because the new document's marks are not carried over
    // by the move.
    touch(ChangeMask::everything);
    // The findings are those of the files just read.
    findingsOf = editRevision;
}

// Gives whether the check ran. It also remaps filePlaces onto the texts just made, so the lines
// and columns of the new findings lead to records of the edited lists.
bool EditorDocument::refreshFindings() {
    const QuietLoads quiet;
    // What save would write, checked beside the files (the datafile as it is), so that every
    // edit's findings show before the save.
    const std::vector<std::string> texts = savedTexts();
    std::vector<FolderCheck::Text> edited;
    for (std::size_t i = 0; i < FolderFiles::textCount; ++i) {
        if (skipsFile(i, texts[i])) {
            continue; // the check finds no file there, as it finds none on disk
        }
        const FolderFile& file = FolderFiles::rows()[i];
        const std::string& name = files.*file.path;
        std::error_code ignored;
        edited.push_back(FolderCheck::Text{
            file.path, !std::filesystem::exists(name, ignored) && !file.optional, texts[i]});
        RecordStarts starts(maxPaddingRecords);
        RecordReader reader = RecordReader::fromText(texts[i]);
        file.load(reader, starts, nullptr);
        filePlaces[i] = RecordPlaces(starts, texts[i]);
    }
    FolderCheck check(files, data);
    const bool ran = check.checkEdited(edited);
    takeFindings(std::move(check.findings));
    findingsOf = editRevision;
    return ran;
}

void EditorDocument::takeFindings(std::vector<Finding> made) {
    // findingsRevision moves with every new set of findings, even one equal to the last.
    ++findingsRevision;
    touch(ChangeMask::findings);
    findings = std::move(made);
}

// Finds the record a finding points at, but only for the parts file (row 0 of filePlaces) and the
// sprites file (row 1). A part finding selects that part and keeps the sprite and slot. A sprite
// finding selects the sprite and, when the finding names one in use, its slot, keeping the part.
// Records beyond the current lists give nothing.
std::optional<Selection> EditorDocument::placeOf(const Finding& finding) const {
    const bool inSprites = finding.file == files.sprites;
    if (!inSprites && finding.file != files.parts) {
        return std::nullopt;
    }
    const RecordStarts::Start* start = filePlaces[inSprites ? 1 : 0].at(finding.line, finding.column);
    if (start == nullptr) {
        return std::nullopt;
    }
    const auto record = static_cast<std::size_t>(start->record);
    if (!inSprites) {
        return record < parts.size()
                   ? std::optional<Selection>(Selection{selection.sprite, selection.slot, record})
                   : std::nullopt;
    }
    if (record >= sprites.size()) {
        return std::nullopt;
    }
    const int inUse = sprites[record].getPartCount();
    return Selection{record, start->part >= 0 && start->part < inUse ? start->part : -1, selection.part};
}

} // namespace partsprite

namespace partsprite {

void EditorDocument::selectPart(std::optional<std::size_t> index) {
    // An index past the end means no part; only a real change is marked.
    const std::optional<std::size_t> chosen = index && *index < parts.size() ? index : std::nullopt;
    if (chosen != selection.part) {
        selection.part = chosen;
        touch(ChangeMask::selection);
    }
}

// Works like isFound, over the catalogue records and with its own map and revision.
bool EditorDocument::isPartFound(std::size_t index) const {
    if (partFoundRevision != revision) {
        lastPartWithId.clear();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            lastPartWithId[parts[i].getId()] = i;
        }
        partFoundRevision = revision;
    }
    const auto found =
        index < parts.size() ? lastPartWithId.find(parts[index].getId()) : lastPartWithId.end();
    return found != lastPartWithId.end() && found->second == index;
}

CatalogueEdits EditorDocument::catalogueEdits() const {
    return CatalogueEdits(parts, sprites, selection);
}

std::vector<EditorDocument::Cell> EditorDocument::maskOnlyCells(int sheet, const std::vector<Cell>& cells,
                                                                int width, int height) const {
    return MaskOnlyCells::of(data, sheet, cells, width, height);
}

} // namespace partsprite

namespace partsprite {

SheetEdits EditorDocument::sheetEdits() const {
    return SheetEdits(datafile, files.data, datafileError, parts, selection);
}

std::string EditorDocument::rebuildData() {
    // The library loads datafiles from files alone: the entries go to a staged file beside the
    // datafile, never put in place, and are loaded from there as the program would load them.
    // The views keep the datafile they have until the new one has loaded: on a full disk they
    // would otherwise be left with none to draw.
    StagedFile staged(files.data);
    std::unique_ptr<DATAFILE, DatafileDeleter> rebuilt;
    // Each step runs only if the one before succeeded. A failed load is told apart from a failure
    // to stage the entries.
    if (staged.ok() && datafile.writeTo(staged) && staged.finish()) {
        const QuietLoads quiet;
        rebuilt.reset(load_datafile(staged.temporaryPath().c_str()));
        if (rebuilt == nullptr) {
            return "the changed pictures could not be loaded back from beside " + files.data;
        }
    }
    if (rebuilt == nullptr) {
        return "cannot stage the changed pictures beside " + files.data + ": " +
               (staged.error().empty() ? std::string("they could not be written") : staged.error());
    }
    // Replacing rebuiltData frees the datafile built before; `data` then points at the new one. On
    // any failure, both stay as they were and the words name the problem.
    rebuiltData = std::move(rebuilt);
    data = rebuiltData.get();
    return {};
}

bool EditorDocument::loadData() {
    // When the datafile could not be read at opening, nothing is staged and false is given back.
    if (!datafileError.empty()) {
        return false;
    }
    return rebuildData().empty();
}

} // namespace partsprite
