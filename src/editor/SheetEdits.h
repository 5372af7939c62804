#pragma once

#include "editor/ProposedEdit.h"
#include "editor/Selection.h"
#include "folder/DatafileContents.h"
#include "sprite/SpritePart.h"

#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The edits of the datafile's pictures, worked out from its entries as they are: a sheet added,
/// replaced or removed (the parts on later sheets moving down with them), the background
/// replaced. Changes nothing itself; the document commits what it proposes. Pictures are read
/// from their files at once, so the edit holds them whole.
class SheetEdits {
public:
    /// Reads the datafile's entries (named `dataName` in messages; `dataError` says why they could
    /// not be read, or is empty), the catalogue and the selection; all must outlive it unchanged.
    SheetEdits(const DatafileContents& entries, const std::string& dataName, const std::string& dataError,
               const std::vector<SpritePart>& catalogueParts, const Selection& selected)
        : datafile(entries), name(dataName), error(dataError), parts(catalogueParts), selection(selected) {}

    /// The picture file `picture` appended as a new sheet; refused with the picture's problem.
    ProposedEdit add(const std::string& picture) const;
    /// `picture` in place of sheet `sheet`, which keeps its packing.
    ProposedEdit replace(int sheet, const std::string& picture) const;
    /// Sheet `sheet` removed; refused, naming them, while parts use it.
    ProposedEdit remove(int sheet) const;
    /// `picture` (at least 640x480) in place of the background, entry 0.
    ProposedEdit replaceBackground(const std::string& picture) const;

private:
    /// Why the datafile's pictures cannot be edited (it could not be read), or none.
    std::optional<ProposedEdit> refusedWithoutDatafile() const;
    /// Why `sheet` is not a sheet of the datafile (`background` adds the hint for entry 0).
    std::optional<ProposedEdit> refusedAsSheet(int sheet, bool background) const;

    const DatafileContents& datafile;
    const std::string& name;
    const std::string& error;
    const std::vector<SpritePart>& parts;
    const Selection& selection;
};

} // namespace partsprite
