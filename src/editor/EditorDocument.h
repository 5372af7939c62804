#pragma once

#include "data/AllOrNothingWrite.h"
#include "data/RecordReader.h"
#include "data/SpritePartList.h"
#include "editor/CatalogueEdits.h"
#include "editor/ChangeMask.h"
#include "editor/DocumentEdit.h"
#include "editor/EditHistory.h"
#include "editor/GridCell.h"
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
#include "folder/DataFiles.h"
#include "folder/DatafileContents.h"
#include "folder/Finding.h"
#include "folder/FolderFiles.h"
#include "folder/FolderOnDisk.h"
#include "platform/DatafileDeleter.h"
#include "scene/SpriteAnimation.h"
#include "sprite/Sprite.h"

#include <allegro.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

    /// What an edit needs selected before it can run.
    enum class Needs { sprite, slot, part };
    /// The refusal ("select a slot first") of an edit that needs `needs` when that is not
    /// selected; none when it is.
    std::optional<Outcome> refusedWithout(Needs needs) const;

    /// The one way in for every edit: applies `edit` (its selection before taken now, its selection
    /// after given) as one step of the history, or as part of the transaction that is open.
    /// Nothing happens for an edit without changes. The outcome carries `message`.
    Outcome commit(DocumentEdit edit, std::string message = {});
    /// Opens a transaction: the edits committed until it ends are one step of the history. Ending it
    /// without `keep` takes them all back, history untouched. Transactions do not nest; use
    /// EditTransaction, which ends the one it opened.
    void beginTransaction();
    void endTransaction(bool keep);
    bool inTransaction() const { return transaction.has_value(); }

    /// Moves the selected slot and the later ones by (`dx`, `dy`) pixels; consecutive nudges of one
    /// slot are one step.
    Outcome nudge(int dx, int dy);
    /// Gives the selected slot the offsets `x`, `y` (refused outside minOffset..maxOffset).
    Outcome setOffsets(std::int64_t x, std::int64_t y);
    /// Gives the selected slot the part id `partId` (refused outside the 32-bit ids).
    Outcome setPartId(std::int64_t partId);
    /// Adds a slot with part `partId` after the selected slot (at the end when none is selected),
    /// standing where the slot before it stands so that no later slot moves; refused at ten slots.
    Outcome addSlot(std::int32_t partId);
    /// Removes the selected slot; the later slots stay where they are on the screen.
    Outcome removeSlot();
    /// Moves the selected slot one place towards the root (`towardsRoot`) or away from it, keeping
    /// every slot where it is on the screen; a slot that becomes the root stands where the root
    /// stands, since that place comes from the catalogue.
    Outcome moveSlot(bool towardsRoot);
    /// Sets the selected sprite's three header values (each refused outside 0..65535).
    Outcome setHeaderValues(std::int64_t first, std::int64_t second, std::int64_t third);

    /// The animations of animations.txt in file order (none when the folder has no such file).
    const std::vector<SpriteAnimation>& getAnimations() const { return animations; }
    /// The chosen animation and frame of the Animations panel (frame -1 for none). Kept apart from
    /// the canvas's selection, which choosing a frame moves to the frame's sprite.
    std::optional<std::size_t> getChosenAnimation() const { return chosenAnimation; }
    int getChosenFrame() const { return chosenFrame; }
    /// Chooses animation `index` (none when out of range) and no frame.
    void chooseAnimation(std::optional<std::size_t> index);
    /// Chooses frame `frame` of the chosen animation (-1, or a frame not in use, chooses none), and
    /// selects on the canvas the sprite that the frame's id finds, so that the pose is edited there.
    void chooseFrame(int frame);
    /// The duration of frame `frame` of animation `index`, in ticks (both unchecked).
    std::uint16_t frameDuration(std::size_t index, std::size_t frame) const;
    /// A new animation of no frames named `name`, after the last, chosen; refused for a name the
    /// loader would not give back or one in use.
    Outcome newAnimation(const std::string& name);
    /// Renames the chosen animation, refused as newAnimation refuses.
    Outcome renameAnimation(const std::string& name);
    /// Removes the chosen animation; its neighbour gets chosen.
    Outcome deleteAnimation();
    /// Adds the selected sprite as a frame of `ticks` ticks after the chosen frame (at the end
    /// when none is chosen), chosen; refused at ten frames, since the file keeps no more.
    Outcome addFrame(std::int64_t ticks = 10);
    /// Removes the chosen frame.
    Outcome removeFrame();
    /// Moves the chosen frame one place earlier (`earlier`) or later.
    Outcome moveFrame(bool earlier);
    /// Gives the chosen frame a duration of `ticks` (refused outside 1..65535).
    Outcome setFrameDuration(std::int64_t ticks);
    /// The names of the animations with a frame of sprite id `id`, in file order, each once.
    std::vector<std::string> animationsUsing(std::int32_t id) const;

    /// A sprite with the next free id and no parts, after the last one, selected.
    Outcome newSprite();
    /// A copy of the selected sprite with the next free id, right after it, selected.
    Outcome duplicateSprite();
    /// Removes the selected sprite; its neighbour gets selected. When frames of animations show
    /// it and no other record has its id, refused with the animations' names unless
    /// `removeFrames`, which removes those frames in the same step.
    Outcome deleteSprite(bool removeFrames = false);
    /// The smallest id above every id in the list, or the smallest unused positive id when the
    /// largest id is the largest there is.
    std::int32_t nextFreeId() const;

    /// What Copy takes: the selected slot and the slots after it (the chain), or the sprite.
    using Clip = SpriteClip;
    /// The clip of the selection; none when nothing is selected.
    std::optional<Clip> copy() const;
    /// Slots go into the selected sprite after the selected slot (at the end without one), the
    /// first standing from the slot before it as it stood from its own, the later slots of the
    /// sprite staying where they are; refused past ten slots. A sprite, or slots with no sprite
    /// selected, become a new sprite with the next free id after the selected one. One step.
    Outcome paste(const Clip& clip);

    /// Selects the part at `index` of the catalogue (none when empty or out of range).
    void selectPart(std::optional<std::size_t> index);
    /// Whether a lookup of the part's id finds this record (the last one with that id).
    bool isPartFound(std::size_t index) const;
    /// The slots whose part id is `partId`, sprite by sprite in file order.
    std::vector<SlotPlace> whereUsed(std::int32_t partId) const;
    /// Why `name` cannot be a part's name as the loader reads names (one word, not a number), or
    /// empty when it can.
    static std::string nameProblem(const std::string& name);
    /// Renames the selected part; refused for a name the loader would not give back.
    Outcome setPartName(const std::string& name);
    /// Gives the selected part its sheet index and cell (each refused outside 0..65535).
    Outcome setPartCell(std::int64_t sheet, std::int64_t column, std::int64_t row, std::int64_t width,
                        std::int64_t height);
    /// Points the selected part at cell (`column`, `row`) of sheet `sheet`, keeping its size.
    Outcome repointPart(int sheet, int column, int row);
    /// Gives the selected part the id `id` (refused outside the 32-bit ids); with `updateSprites`,
    /// the slots that used its old id get the new one in the same step.
    Outcome changePartId(std::int64_t id, bool updateSprites);
    /// Removes the selected part. When slots use it and no other part has its id, refused unless
    /// `replacement` names another part, which those slots then get in the same step.
    Outcome deletePart(std::optional<std::int32_t> replacement);
    /// One new part per cell of sheet `sheet`, each `width` x `height`, with the next free ids and
    /// the names `baseName`1, `baseName`2, ... (skipping names in use), after the last part, as one
    /// step; the first of them gets selected.
    Outcome makeParts(int sheet, const std::vector<Cell>& cells, int width, int height,
                      const std::string& baseName);
    /// Those of `cells` that hold nothing but the mask colour in sheet `sheet` (none without the
    /// datafile), which would make parts that draw nothing.
    std::vector<Cell> maskOnlyCells(int sheet, const std::vector<Cell>& cells, int width, int height) const;
    /// The smallest part id above every id in the catalogue (as nextFreeId does for sprites).
    std::int32_t nextFreePartId() const;

    /// The datafile as the views draw it: the one given at opening until a sheet edit, then one
    /// loaded anew from the entries (at the colour depth in effect then). Null without a datafile.
    DATAFILE* getData() const { return data; }
    /// Loads the views' datafile from the entries (at the colour depth in effect), for a document
    /// opened without one; false when it does not load.
    bool loadData();
    /// The datafile's top-level entries as `save` writes them; empty when it could not be read.
    const DatafileContents& getDatafile() const { return datafile; }
    /// Appends the picture file `picture` as a new sheet (its index is the message's); refused with
    /// the picture's problem. One step.
    Outcome addSheet(const std::string& picture);
    /// Puts `picture` in place of sheet `sheet`; its parts keep their cells (the findings then name
    /// those that reach outside it). One step.
    Outcome replaceSheet(int sheet, const std::string& picture);
    /// Removes sheet `sheet`, the later entries moving down one and the parts on them with them in
    /// the same step; refused, naming them, while parts use the sheet.
    Outcome removeSheet(int sheet);
    /// Puts `picture` (at least 640x480) in place of the background, entry 0. One step.
    Outcome replaceBackground(const std::string& picture);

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
    /// The edits of the sprite records, the catalogue and the datafile's pictures, worked out from
    /// them as they are now.
    SpriteEdits spriteEdits() const;
    CatalogueEdits catalogueEdits() const;
    SheetEdits sheetEdits() const;
    /// Commits what `proposed` holds; a refusal changes nothing and carries its reason.
    Outcome commitProposed(ProposedEdit proposed);
    /// Applies `edit`; empty, or why the views' datafile could not be made from the changed
    /// entries (the views then keep the one they had).
    std::string apply(const DocumentEdit& edit, bool forwards);
    void touch(unsigned what);
    void rebuildCatalogue();
    /// Loads the views' datafile anew from the entries; empty, or why not (the views' datafile is
    /// then left as it was).
    std::string rebuildData();
    const SpritePart* selectedPart() const;
    /// Whether row `row`'s file is left alone: optional, not on disk and nothing to write.
    bool skipsFile(std::size_t row, const std::string& text) const;
    /// The changes that take every frame of sprite id `id` out of the animations.
    std::vector<DocumentEdit::Change<SpriteAnimation>> framesRemoved(std::int32_t id) const;
    /// Keeps the chosen animation and frame within the animations.
    void keepChoiceInRange();
    /// Replaces the chosen animation with `changed` as one step, `frameAfter` chosen.
    Outcome commitAnimation(const SpriteAnimation& changed, int frameAfter, std::string message = {});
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
    std::vector<SpriteAnimation> animations;
    std::optional<std::size_t> chosenAnimation;
    int chosenFrame = -1;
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
