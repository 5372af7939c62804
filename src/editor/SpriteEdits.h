#pragma once

#include "data/SpritePartList.h"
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
/// screen), the header values, sprites added and pasted. Changes nothing itself; the document
/// commits what it proposes. The edits of a slot need one selected, those of the selected sprite a
/// sprite: the caller checks.
class SpriteEdits {
public:
    /// Reads the records, the catalogue they are assembled from and the selection; all must
    /// outlive it unchanged.
    SpriteEdits(const std::vector<Sprite>& spriteRecords, const SpritePartList& partCatalogue,
                const Selection& selected)
        : sprites(spriteRecords), catalogue(partCatalogue), selection(selected) {}

    /// As the document's operations of the same names say.
    ProposedEdit nudge(int dx, int dy) const;
    ProposedEdit setOffsets(std::int64_t x, std::int64_t y) const;
    ProposedEdit setPartId(std::int64_t partId) const;
    ProposedEdit addSlot(std::int32_t partId) const;
    ProposedEdit removeSlot() const;
    ProposedEdit moveSlot(bool towardsRoot) const;
    ProposedEdit setHeaderValues(std::int64_t first, std::int64_t second, std::int64_t third) const;
    std::optional<SpriteClip> copy() const;
    ProposedEdit paste(const SpriteClip& clip) const;
    /// `sprite` added at position `at` of the file order, selected.
    ProposedEdit insert(std::size_t at, const Sprite& sprite) const;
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
