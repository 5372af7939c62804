/*
 * Fills an export's pivot settings from the --pivot choice and the pivot list, turning each
 * non-empty table of the list into a look-up function that gives the pivot of a sprite id or
 * animation name, or none when the table has no record for it.
 */
#include "tool/ExportPivots.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace partsprite {

void ExportPivots::into(AtlasExport::Options& options, const std::optional<Pivot>& chosen,
                        const PivotList& pivots) {
    options.pivot = chosen;
    // Both look-ups are cleared first, so an empty table leaves no look-up rather than one set by
    // an earlier call.
    options.spritePivot = nullptr;
    options.animationPivot = nullptr;
    // Shared, so that copies of the options (and of their functions) do not copy the tables.
    if (auto sprites = std::make_shared<const std::unordered_map<std::int32_t, Pivot>>(pivots.spritePivots());
        !sprites->empty()) {
        options.spritePivot = [sprites](std::int32_t id) -> std::optional<Pivot> {
            const auto found = sprites->find(id);
            return found == sprites->end() ? std::nullopt : std::optional<Pivot>(found->second);
        };
    }
    if (auto animations =
            std::make_shared<const std::unordered_map<std::string, Pivot>>(pivots.animationPivots());
        !animations->empty()) {
        options.animationPivot = [animations](const std::string& name) -> std::optional<Pivot> {
            const auto found = animations->find(name);
            return found == animations->end() ? std::nullopt : std::optional<Pivot>(found->second);
        };
    }
}

} // namespace partsprite
