#pragma once

#include "editor/GridCell.h"
#include "editor/ProposedEdit.h"
#include "editor/Selection.h"
#include "editor/SlotPlace.h"
#include "sprite/Sprite.h"
#include "sprite/SpritePart.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The edits of the part catalogue, worked out from the records as they are: renaming, the cell,
/// the id, removing and making parts, with the sprites' slots that follow a part's id in the same
/// edit. Changes nothing itself; the document commits what it proposes. `part` is a position in
/// the catalogue's file order, in range.
class CatalogueEdits {
public:
    /// Reads the records and the selection; they must outlive it and stay as they are.
    CatalogueEdits(const std::vector<SpritePart>& catalogueParts, const std::vector<Sprite>& spriteRecords,
                   const Selection& selected)
        : parts(catalogueParts), sprites(spriteRecords), selection(selected) {}

    /// Why `name` cannot be a part's name as the loader reads names (one word, not a number), or
    /// empty when it can.
    static std::string nameProblem(const std::string& name);
    /// The slots whose part id is `partId`, sprite by sprite in file order.
    std::vector<SlotPlace> whereUsed(std::int32_t partId) const;
    /// The smallest part id above every id in the catalogue.
    std::int32_t nextFreeId() const;

    /// Part `part` named `name`; refused for a name the loader would not give back.
    ProposedEdit rename(std::size_t part, const std::string& name) const;
    /// Part `part` on sheet `sheet` at the cell given in pixels (each refused outside 0..65535).
    ProposedEdit setCell(std::size_t part, std::int64_t sheet, std::int64_t column, std::int64_t row,
                         std::int64_t width, std::int64_t height) const;
    /// Part `part` pointed at cell (`column`, `row`) of sheet `sheet`, keeping its size.
    ProposedEdit repoint(std::size_t part, int sheet, int column, int row) const;
    /// Part `part` with the id `id` (refused outside the 32-bit ids); with `updateSprites`, the
    /// slots that used its old id get the new one.
    ProposedEdit changeId(std::size_t part, std::int64_t id, bool updateSprites) const;
    /// Part `part` removed; while slots use it and no other part has its id, refused unless
    /// `replacement` names another part, which those slots then get.
    ProposedEdit remove(std::size_t part, std::optional<std::int32_t> replacement) const;
    /// One new part per cell of `cells` on sheet `sheet`, as EditorDocument::makeParts says.
    ProposedEdit make(int sheet, const std::vector<GridCell>& cells, int width, int height,
                      const std::string& baseName) const;

private:
    /// Adds to `edit` the sprites whose slots use part `from` with `to` in its place; returns how
    /// many slots that is.
    std::size_t replacePartId(std::int32_t from, std::int32_t to, DocumentEdit& edit) const;

    const std::vector<SpritePart>& parts;
    const std::vector<Sprite>& sprites;
    const Selection& selection;
};

} // namespace partsprite
