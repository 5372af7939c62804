/*
 * Finds which of a set of packed colours appear in the cells the catalogue's parts draw from, both
 * over all parts and for each asked part. The constructor sorts the colours and ids and drops
 * repeats so that lookups can use binary search. survey walks the catalogue from the newest node,
 * keeps only the first part met for each id, and scans each distinct cell of a sheet once, caching
 * the flags for that cell. anyHolds and partHolds answer from those flags, so they give false for
 * every colour until survey has run.
 */
#include "folder/PartColours.h"

#include "scene/Figure.h"
#include "scene/RgbColour.h"
#include "sprite/SheetCell.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace partsprite {

namespace {

void sortUnique(auto& values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

PartColours::PartColours(std::vector<std::uint32_t> colours, std::vector<std::int32_t> parts)
    : wanted(std::move(colours)), asked(std::move(parts)) {
    sortUnique(wanted);
    sortUnique(asked);
    anywhere.assign(wanted.size(), false);
}

// The place where `colour` is or would be inserted; this is wanted.size() when it is larger than
// every entry, so callers also check that the entry equals it.
std::size_t PartColours::indexOf(std::uint32_t colour) const {
    return static_cast<std::size_t>(std::lower_bound(wanted.begin(), wanted.end(), colour) - wanted.begin());
}

void PartColours::survey(const SpritePartList& catalogue, const DATAFILE* sheets) {
    if (wanted.empty()) {
        return;
    }
    // The colours in each depth's own pixel format, and what each cell holds, once per cell.
    std::map<int, std::vector<std::pair<int, std::size_t>>> native;
    // Keyed by sheet and rectangle, so parts cut from the same place of the same sheet share one
    // scan of its pixels.
    std::map<std::tuple<const BITMAP*, std::int64_t, std::int64_t, std::int64_t, std::int64_t>, Held> cells;
    std::unordered_set<std::int32_t> seen;
    // From the newest node, so that the first part met for an id is the one a lookup finds.
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        const SpritePart& part = node->getPart();
        if (!seen.insert(part.getId()).second) {
            continue;
        }
        const std::int64_t width = part.getWidth();
        const std::int64_t height = part.getHeight();
        // Column and row count in cells of the part's own size: column 2 of a part 16 wide starts
        // at x 32.
        const SheetCell cell{part.getColumn() * width, part.getRow() * height, width, height};
        BITMAP* sheet = cell.sourceFor(sheets, part.getSheetIndex(), Figure::depth);
        if (sheet == nullptr) {
            continue;
        }
        auto [found, fresh] = cells.try_emplace({sheet, cell.x, cell.y, cell.width, cell.height});
        if (fresh) {
            found->second.assign(wanted.size(), false);
            const int depth = bitmap_color_depth(sheet);
            // Each colour's pixel value at this depth is paired with its index, and the pairs are
            // sorted. The colours that match one pixel then form one run, and colours that one
            // depth maps to the same value are all marked.
            auto& inDepth = native[depth];
            if (inDepth.empty()) {
                for (std::size_t i = 0; i < wanted.size(); ++i) {
                    const RgbColour colour = RgbColour::ofPacked(wanted[i]);
                    inDepth.emplace_back(makecol_depth(depth, colour.red, colour.green, colour.blue), i);
                }
                std::sort(inDepth.begin(), inDepth.end());
            }
            // Cells that draw lie inside their sheet and fit an int (SheetCell checks it).
            for (int y = 0; y < static_cast<int>(cell.height); ++y) {
                for (int x = 0; x < static_cast<int>(cell.width); ++x) {
                    const int pixel =
                        getpixel(sheet, static_cast<int>(cell.x) + x, static_cast<int>(cell.y) + y);
                    auto at =
                        std::lower_bound(inDepth.begin(), inDepth.end(), std::pair{pixel, std::size_t{0}});
                    for (; at != inDepth.end() && at->first == pixel; ++at) {
                        found->second[at->second] = true;
                    }
                }
            }
        }
        const Held& held = found->second;
        for (std::size_t i = 0; i < held.size(); ++i) {
            // Shared cells add their cached flags too, so a part cut from an already scanned cell
            // still counts.
            anywhere[i] = anywhere[i] || held[i];
        }
        if (std::binary_search(asked.begin(), asked.end(), part.getId())) {
            // Because `seen` skips repeated ids, each asked id is stored at most once, and only
            // from the part a lookup finds.
            byPart.emplace(part.getId(), held);
        }
    }
}

bool PartColours::anyHolds(std::uint32_t colour) const {
    const std::size_t i = indexOf(colour);
    return i < wanted.size() && wanted[i] == colour && anywhere[i];
}

bool PartColours::partHolds(std::int32_t part, std::uint32_t colour) const {
    const std::size_t i = indexOf(colour);
    const auto found = byPart.find(part);
    // An asked part that was never met, or was skipped for having no sheet, has no entry and holds
    // no colour.
    return i < wanted.size() && wanted[i] == colour && found != byPart.end() && found->second[i];
}

} // namespace partsprite
