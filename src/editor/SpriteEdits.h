#pragma once

#include "data/SpritePartList.h"
#include "editor/AnimationEdits.h"
#include "editor/ProposedEdit.h"
#include "editor/ScreenPoint.h"
#include "editor/Selection.h"
#include "editor/SpriteClip.h"
#include "sprite/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The edits of the sprite records, worked out from them as they are: a slot's offsets and part,
/// slots added, removed and moved along the chain (every other slot staying where it stands on the
/// screen), the header values, sprites added, pasted and removed. Changes nothing itself; the
/// document commits what it proposes. The edits of a slot need one selected, those of the selected
/// sprite a sprite: the caller checks (EditorDocument::commit with what it needs).
class SpriteEdits {
public:
    /// Reads the records, the catalogue they are assembled from and the selection; all must
    /// outlive it unchanged.
    SpriteEdits(const std::vector<Sprite>& spriteRecords, const SpritePartList& partCatalogue,
                const Selection& selected)
        : sprites(spriteRecords), catalogue(partCatalogue), selection(selected) {}

    /// The selected slot and the later ones moved by (`dx`, `dy`) pixels; consecutive nudges of
    /// one slot are one step. Needs a slot.
    ProposedEdit nudge(int dx, int dy) const;
    /// The selected slot given the offsets `x`, `y` (refused outside the range a slot keeps).
    /// Needs a slot.
    ProposedEdit setOffsets(std::int64_t x, std::int64_t y) const;
    /// The selected slot given the part id `partId` (refused outside the 32-bit ids). Needs a slot.
    ProposedEdit setPartId(std::int64_t partId) const;
    /// A slot with part `partId` after the selected slot (at the end when none is selected),
    /// standing where the slot before it stands so that no later slot moves; refused at ten
    /// slots. Needs a sprite.
    ProposedEdit addSlot(std::int32_t partId) const;
    /// The selected slot removed; the later slots stay where they are on the screen. Needs a slot.
    ProposedEdit removeSlot() const;
    /// The selected slot moved one place towards the root (`towardsRoot`) or away from it,
    /// keeping every slot where it is on the screen; a slot that becomes the root stands where the
    /// root stands, since that place comes from the catalogue. Needs a slot.
    ProposedEdit moveSlot(bool towardsRoot) const;
    /// The selected sprite's three header values (each refused outside 0..65535). Needs a sprite.
    ProposedEdit setHeaderValues(std::int64_t first, std::int64_t second, std::int64_t third) const;
    /// What Copy takes: the selected slot and the slots after it (the chain), or the selected
    /// sprite; none when nothing is selected.
    std::optional<SpriteClip> copy() const;
    /// Slots go into the selected sprite after the selected slot (at the end without one), the
    /// first standing from the slot before it as it stood from its own, the later slots of the
    /// sprite staying where they are; refused past ten slots. A sprite, or slots with no sprite
    /// selected, become a new sprite with the next free id after the selected one.
    ProposedEdit paste(const SpriteClip& clip) const;
    /// `sprite` added at position `at` of the file order, selected.
    ProposedEdit insert(std::size_t at, const Sprite& sprite) const;
    /// A sprite with the next free id and no parts, after the last one, selected.
    ProposedEdit newSprite() const;
    /// A copy of the selected sprite with the next free id, right after it, selected. Needs a
    /// sprite.
    ProposedEdit duplicate() const;
    /// The selected sprite removed; its neighbour gets selected. When frames of `animations` show
    /// it and no other record has its id, refused with the animations' names unless
    /// `removeFrames`, which removes those frames in the same edit. Needs a sprite.
    ProposedEdit remove(const AnimationEdits& animations, bool removeFrames) const;
    /// The smallest id above every id in the list, or the smallest unused positive id when the
    /// largest id is the largest there is.
    std::int32_t nextFreeId() const;

private:
    /// The selected sprite replaced with `changed`, slot `slotAfter` selected; no change when they
    /// are equal.
    ProposedEdit replaceSelected(const Sprite& changed, int slotAfter, std::string message = {},
                                 DocumentEdit::MergeKey merge = {}) const;
    /// The chain positions of the slots in use of `record`.
    std::vector<ScreenPoint> positionsOf(const Sprite& record) const;
    /// Gives `record` the slots `ids` standing at `places` (root first), each offset worked out
    /// from the places; the root keeps its offsets. Positions wrap at 16 bits, so every place has one.
    static void placeSlots(Sprite& record, const std::vector<std::int32_t>& ids,
                           const std::vector<ScreenPoint>& places);
    /// Where every root part stands: catalogue parts carry the default position of a part.
    static ScreenPoint rootPlace();

    const std::vector<Sprite>& sprites;
    const SpritePartList& catalogue;
    const Selection& selection;
};

} // namespace partsprite
