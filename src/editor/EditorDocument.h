#pragma once

#include "data/AllOrNothingWrite.h"
#include "data/RecordReader.h"
#include "data/SpritePartList.h"
#include "editor/AnimationChoice.h"
#include "editor/AnimationEdits.h"
#include "editor/CatalogueEdits.h"
#include "editor/ChangeMask.h"
#include "editor/DocumentEdit.h"
#include "editor/EditHistory.h"
#include "editor/GridCell.h"
#include "editor/PivotEdits.h"
#include "editor/ProposedEdit.h"
#include "editor/RecordPlaces.h"
#include "editor/RecordStarts.h"
#include "editor/ScreenPoint.h"
#include "editor/Selection.h"
#include "editor/SheetEdits.h"
#include "editor/SlotOffsets.h"
#include "editor/SlotPlace.h"
#include "editor/SpriteClip.h"
#include "editor/SpriteEdits.h"
#include "editor/VariantChoice.h"
#include "editor/VariantEdits.h"
#include "folder/DataFiles.h"
#include "folder/DatafileContents.h"
#include "folder/Finding.h"
#include "folder/FolderFiles.h"
#include "folder/FolderOnDisk.h"
#include "platform/DatafileDeleter.h"
#include "scene/Animation.h"
#include "scene/Pivot.h"
#include "scene/PivotRecord.h"
#include "scene/RgbColour.h"
#include "scene/Variant.h"
#include "sprite/Sprite.h"

#include <allegro.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace partsprite {

/// What the editor edits: the part catalogue and the sprite list of one data folder, as the
/// program reads them, the selection, the history of edits and saving. Knows nothing of a window;
/// every operation returns at once, never pauses and draws nothing.
///
/// Sprites are kept in file order as records (ids, header values and the per-slot part ids and
/// offsets); assembly happens only on copies, so the records never link to each other.
class EditorDocument {
public:
    /// A point in pixels of the program's screen.
    using Point = ScreenPoint;

    /// What an edit did: whether the document changed, and what to tell the user (a refusal, or a
    /// remark on what happened); empty when there is nothing to say.
    struct Outcome {
        bool changed = false;
        std::string message;
    };

    /// Where a slot stands and how large it is drawn, in pixels of the program's screen.
    struct SlotBox {
        Point corner;
        int width = 0;
        int height = 0;
        /// The catalogue holds the slot's part id; otherwise the slot shows the default part.
        bool known = true;
    };

    using Cell = GridCell;
    using SlotPlace = partsprite::SlotPlace;

    /// The smallest and largest offset a slot keeps.
    static constexpr std::int32_t minOffset = SlotOffsets::minOffset;
    static constexpr std::int32_t maxOffset = SlotOffsets::maxOffset;
    /// The most records of a count larger than the file that the document holds: the program
    /// would make them all, each a copy of the values read last.
    static constexpr std::int32_t maxPaddingRecords = 10000;

    /// Loads `files.parts` and `files.sprites` as the program reads them, without its pauses and
    /// status texts, and checks the folder. A missing file gives an empty list, which `save`
    /// creates. `data`, when given, is `files.data` already loaded and refused by nothing, which the
    /// check then uses instead of loading it again (not owned; must outlive the document).
    explicit EditorDocument(DataFiles files, DATAFILE* data = nullptr);

    const DataFiles& getFiles() const { return files; }
    /// The catalogue as the program would load it from the parts; made anew by every catalogue
    /// edit, so hold on to nothing of it across edits.
    const SpritePartList& getCatalogue() const { return *catalogue; }
    /// The catalogue's parts in file order.
    const std::vector<SpritePart>& getParts() const { return parts; }
    /// The sprite records in file order.
    const std::vector<Sprite>& getSprites() const { return sprites; }
    /// Whether a lookup of the sprite's id finds this record (the last one with that id).
    bool isFound(std::size_t index) const;

    const Selection& getSelection() const { return selection; }
    /// Selects the sprite at `index` (ignored when out of range) and no slot.
    void selectSprite(std::size_t index);
    /// Selects slot `slot` of the selected sprite; -1, or a slot not in use, selects none.
    void selectSlot(int slot);

    /// A copy of `record` assembled from the catalogue as the program assembles it, except that a
    /// missing part id costs no message and no pause. Assemble it in place: a copy of an assembled
    /// sprite stays linked to its source.
    void assemble(Sprite& record) const;
    /// The slots in use of sprite `index`, where the program draws them.
    std::vector<SlotBox> slotBoxes(std::size_t index) const;
    /// The topmost slot of the selected sprite whose drawn area holds `point`, or -1. Later slots
    /// are drawn over earlier ones.
    int slotAt(Point point) const;

    /// The colour that the selected sprite shows at `point`: the sheet pixel (two by two of the
    /// program's) of the topmost slot there whose pixel is not the mask colour, from the views'
    /// datafile; none where no slot draws and without a datafile.
    std::optional<RgbColour> colourAt(Point point) const;

    /// The edits, worked out from the records and the selection as they are now; each proposes an
    /// edit for `commit` and changes nothing. Hold on to none of them across a change.
    SpriteEdits spriteEdits() const;
    CatalogueEdits catalogueEdits() const;
    SheetEdits sheetEdits() const;
    AnimationEdits animationEdits() const;
    PivotEdits pivotEdits() const;
    VariantEdits variantEdits() const;

    /// What an edit needs selected before it can be worked out.
    enum class Needs { sprite, slot, part };
    /// The refusal ("select a slot first") of an edit that needs `needs` when that is not
    /// selected; none when it is.
    std::optional<Outcome> refusedWithout(Needs needs) const;

    /// The one way in for every edit: applies `edit` (its selection before taken now, its selection
    /// after given) as one step of the history, or as part of the transaction that is open.
    /// Nothing happens for an edit without changes. The outcome carries `message`.
    Outcome commit(DocumentEdit edit, std::string message = {});
    /// Commits what `proposed` holds, and then takes its choice of animation and of variant; a
    /// refusal changes nothing and carries its reason.
    Outcome commit(ProposedEdit proposed);
    /// Refuses as `refusedWithout(needs)` does, or else commits what `propose()` proposes: the
    /// proposers read the selection that `needs` names, so they are asked only once it is there.
    template <class Propose> Outcome commit(Needs needs, Propose&& propose) {
        if (std::optional<Outcome> refused = refusedWithout(needs)) {
            return *std::move(refused);
        }
        return commit(ProposedEdit(std::forward<Propose>(propose)()));
    }
    /// Opens a transaction: the edits committed until it ends are one step of the history. Ending it
    /// without `keep` takes them all back, history untouched. Transactions do not nest; use
    /// EditTransaction, which ends the one it opened.
    void beginTransaction();
    void endTransaction(bool keep);
    bool inTransaction() const { return transaction.has_value(); }

    /// The animations of animations.txt in file order (none when the folder has no such file).
    const std::vector<Animation>& getAnimations() const { return animations; }
    /// The chosen animation and frame of the Animations panel (frame -1 for none). Kept apart from
    /// the canvas's selection, which choosing a frame moves to the frame's sprite.
    std::optional<std::size_t> getChosenAnimation() const { return choice.animation; }
    int getChosenFrame() const { return choice.frame; }
    /// Chooses animation `index` (none when out of range) and no frame.
    void chooseAnimation(std::optional<std::size_t> index);
    /// Chooses frame `frame` of the chosen animation (-1, or a frame not in use, chooses none), and
    /// selects on the canvas the sprite that the frame's id finds, so that the pose is edited there.
    void chooseFrame(int frame);
    /// The duration of frame `frame` of animation `index`, in ticks (both unchecked).
    std::uint16_t frameDuration(std::size_t index, std::size_t frame) const;

    /// The records of pivots.txt in file order (none when the folder has no such file).
    const std::vector<PivotRecord>& getPivots() const { return pivots; }
    /// The pivot that sprite `index` (in range) is exported by, short of --pivot and of an
    /// animation's own: that of the last usable record of its id, or the feet.
    Pivot pivotOf(std::size_t index) const;
    /// Where that pivot stands among the slots of sprite `index` as the program places them, from
    /// the root part's top-left corner, rounded down to a whole pixel; none for a sprite of no
    /// slots or an index out of range. The bounds of feet and center are those of the slots.
    std::optional<Point> pivotPoint(std::size_t index) const;
    /// The same place on the program's screen.
    std::optional<Point> pivotPlace(std::size_t index) const;

    /// The variants of variants.txt in file order (none when the folder has no such file).
    const std::vector<Variant>& getVariants() const { return variants; }
    /// The chosen variant of the Variants box and whether the views draw it.
    const VariantChoice& getVariantChoice() const { return variantChoice; }
    /// Chooses variant `index` (none when out of range).
    void chooseVariant(std::optional<std::size_t> index);
    /// Whether the views draw the chosen variant (`shown`) or the plain figure.
    void showVariant(bool shown);
    /// The variant the views draw the figures under: the chosen one while it is shown, else null.
    /// Points into the variants; hold on to it across no change.
    const Variant* shownVariant() const;

    /// What Copy takes: the selected slot and the slots after it (the chain), or the sprite.
    using Clip = SpriteClip;

    /// Selects the part at `index` of the catalogue (none when empty or out of range).
    void selectPart(std::optional<std::size_t> index);
    /// Whether a lookup of the part's id finds this record (the last one with that id).
    bool isPartFound(std::size_t index) const;
    /// Those of `cells` that hold nothing but the mask colour in sheet `sheet` (none without the
    /// datafile), which would make parts that draw nothing.
    std::vector<Cell> maskOnlyCells(int sheet, const std::vector<Cell>& cells, int width, int height) const;
    /// The datafile as the views draw it: the one given at opening until a sheet edit, then one
    /// loaded anew from the entries (at the colour depth in effect then). Null without a datafile.
    DATAFILE* getData() const { return data; }
    /// Loads the views' datafile from the entries (at the colour depth in effect), for a document
    /// opened without one; false when it does not load.
    bool loadData();
    /// The datafile's top-level entries as `save` writes them; empty when it could not be read.
    const DatafileContents& getDatafile() const { return datafile; }

    bool undo();
    bool redo();
    bool canUndo() const { return history.canUndo(); }
    bool canRedo() const { return history.canRedo(); }
    /// Whether there are edits that the files do not hold.
    bool isModified() const { return history.isModified(); }
    /// Raised by every change of the records or the selection, for views that redraw on change.
    std::uint64_t getRevision() const { return revision; }
    /// What changed since the last call, and forgets it: for the one view loop that hands it on.
    ChangeMask takeChanges();
    /// What changed since the last `takeChanges`, kept.
    const ChangeMask& getChanges() const { return changes; }

    /// What the program's loader dropped or changed in the files as they are on disk, one line
    /// each, for files that `save` has not yet overwritten: the user confirms these before the
    /// first save. Empty when nothing would be lost.
    std::vector<std::string> unconfirmedLosses() const;
    /// The texts of the folder's files as `save` writes them, one per file, in the order of
    /// `savedNames`.
    std::vector<std::string> savedTexts() const;
    /// The names of the files that `save` writes, as the user gave them.
    std::vector<std::string> savedNames() const;
    /// The files whose contents on disk differ from what was opened or last saved: another program
    /// changed them meanwhile. Reads the files.
    std::vector<std::string> changedOnDisk() const;
    /// Writes every file with the texts of `savedTexts`, and the datafile when a sheet edit changed
    /// it since it was opened or saved, all or none: on failure no file is changed
    /// and the edits stay; the result's message tells why. A file changed on disk since it was
    /// opened or saved is overwritten only with `overwriteOutsideChanges`; otherwise the save is
    /// refused and names it.
    /// `beforeReplace` runs before each file is put in place, so that tests can fail any of them.
    Outcome save(bool overwriteOutsideChanges = false,
                 AllOrNothingWrite::BeforeReplace beforeReplace = &AllOrNothingWrite::replaceAnyway);
    /// Opens the files again as they are on disk now; the edits and their history are gone.
    void reload();

    /// The findings of the check of the folder with the edits in it; at opening, of the files as
    /// they are.
    const std::vector<Finding>& getFindings() const { return findings; }
    /// Raised every time the findings are made anew.
    std::uint64_t getFindingsRevision() const { return findingsRevision; }
    /// Whether an edit came after the findings were made.
    bool areFindingsStale() const { return findingsOf != editRevision; }
    /// Runs the check on what `save` would write now, beside the files in their folder (needs the
    /// library started, as the check reads the datafile). False when it cannot run; the reasons are
    /// then in `getFindings` as errors.
    bool refreshFindings();
    /// What `finding` is about, when it names a place in a record the document holds: the sprite
    /// and slot for the sprite list, the part for the catalogue (the rest of the selection kept).
    std::optional<Selection> placeOf(const Finding& finding) const;

private:
    /// Applies `edit`; empty, or why the views' datafile could not be made from the changed
    /// entries (the views then keep the one they had).
    std::string apply(const DocumentEdit& edit, bool forwards);
    void touch(unsigned what);
    /// Tells the views that the chosen variant or its showing changed.
    void touchVariantChoice();
    void rebuildCatalogue();
    /// Loads the views' datafile anew from the entries; empty, or why not (the views' datafile is
    /// then left as it was).
    std::string rebuildData();
    /// Whether row `row`'s file is left alone: optional, not on disk and nothing to write.
    bool skipsFile(std::size_t row, const std::string& text) const;
    /// Keeps the chosen animation and frame within the animations.
    void keepChoiceInRange();
    /// Keeps the chosen variant within the variants.
    void keepVariantInRange();
    /// Takes `made` as the findings, made anew.
    void takeFindings(std::vector<Finding> made);

    DataFiles files;
    DATAFILE* data = nullptr;
    // The datafile given at opening, which `reload` hands on.
    DATAFILE* openedData = nullptr;
    // The datafile loaded anew after sheet edits; `data` points at it then.
    std::unique_ptr<DATAFILE, DatafileDeleter> rebuiltData;
    DatafileContents datafile;
    // Why `datafile` could not be read, or empty.
    std::string datafileError;
    // Whether sheet edits were applied since the datafile was opened or saved.
    bool datafileEdited = false;
    std::unique_ptr<SpritePartList> catalogue = std::make_unique<SpritePartList>();
    std::vector<SpritePart> parts;
    std::vector<Sprite> sprites;
    std::vector<Animation> animations;
    std::vector<PivotRecord> pivots;
    std::vector<Variant> variants;
    AnimationChoice choice;
    VariantChoice variantChoice;
    Selection selection;
    EditHistory history;
    // The edits of the open transaction, applied already.
    std::optional<DocumentEdit> transaction;
    std::uint64_t revision = 0;
    // Raised by changes of the records alone, not of the selection.
    std::uint64_t editRevision = 0;
    ChangeMask changes{ChangeMask::everything};
    // Which record each id finds, rebuilt when the records changed.
    mutable std::unordered_map<std::int32_t, std::size_t> lastWithId;
    mutable std::uint64_t foundRevision = ~std::uint64_t{0};
    mutable std::unordered_map<std::int32_t, std::size_t> lastPartWithId;
    mutable std::uint64_t partFoundRevision = ~std::uint64_t{0};
    std::vector<Finding> findings;
    std::uint64_t findingsRevision = 0;
    // The revision whose records the findings are of.
    std::uint64_t findingsOf = 0;
    // Where each row's records begin, to place findings.
    std::array<RecordPlaces, FolderFiles::textCount> filePlaces;
    // What the files held when opened or last saved, and what the loader lost of them.
    FolderOnDisk disk{{}, {}};
};

} // namespace partsprite
