#pragma once

#include "folder/FolderFile.h"

#include <array>
#include <cstddef>

namespace partsprite {

/// The files of a data folder, one row each: the one place that names them, read by the tool's
/// options and checks and by the editor's loading, saving and check. A new data file is one row
/// here, plus its record type and its edits.
class FolderFiles {
public:
    enum class Id : std::size_t { parts, sprites, animations, pivots, variants, data };
    /// The text files are the first rows, in the order they are read: the catalogue first, since
    /// sprites are assembled from it.
    static constexpr std::size_t textCount = 5;
    static constexpr std::size_t count = 6;

    /// Every row, the text files first.
    static const std::array<FolderFile, count>& rows();
    static const FolderFile& row(Id id) { return rows()[static_cast<std::size_t>(id)]; }

    /// The editor's bits for the records of each file, as the rows give them.
    static constexpr unsigned spritesChanged = 1u << 0;
    static constexpr unsigned partsChanged = 1u << 1;
    static constexpr unsigned animationsChanged = 1u << 5;
    static constexpr unsigned dataChanged = 1u << 6;
    static constexpr unsigned pivotsChanged = 1u << 7;
    static constexpr unsigned variantsChanged = 1u << 8;
};

} // namespace partsprite
