#pragma once

#include "scene/Pivot.h"
#include "scene/PivotList.h"
#include "tool/AtlasExport.h"

#include <optional>

namespace partsprite {

/// Hands an export the pivots its frames are placed by: `--pivot` over every other, and else those
/// that the folder's pivots.txt gives sprites and animations.
class ExportPivots {
public:
    /// Sets the pivot members of `options`: `chosen` (the pivot of --pivot, none when not given) and
    /// look-ups of `pivots`, which are copied, so that the list need not outlive the options. Each
    /// look-up is one hash look-up, however many records the list holds.
    static void into(AtlasExport::Options& options, const std::optional<Pivot>& chosen,
                     const PivotList& pivots);
};

} // namespace partsprite
