/*
 * Checks references across the files: the part ids of each sprite against the catalogue, and the
 * parts 1 and 5 that the program's animation swaps in sprite 1. The constructor keeps the
 * catalogue ids sorted and without repeats, which inCatalogue's binary search depends on. Each
 * finding goes into the TextReview the caller passes in. The animation findings all sit at one
 * offset under the shown-sprite order.
 */
#include "folder/ReferenceCheck.h"

#include <algorithm>
#include <string>
#include <utility>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

// The two part ids the program's animation swaps in sprite 1.
constexpr std::int32_t standingPart = 1;
constexpr std::int32_t swappedPart = 5;

} // namespace

ReferenceCheck::ReferenceCheck(std::vector<std::int32_t> catalogueIds, std::optional<SwapPair> swapPair)
    : partIds(std::move(catalogueIds)), pair(swapPair) {
    // A catalogue written by counting up is in order already, and its million ids cost a sort
    // that finds nothing to move.
    if (!std::is_sorted(partIds.begin(), partIds.end())) {
        std::sort(partIds.begin(), partIds.end());
    }
    // std::unique removes only neighbouring repeats, so it has to run after the sort.
    partIds.erase(std::unique(partIds.begin(), partIds.end()), partIds.end());
}

bool ReferenceCheck::inCatalogue(std::int32_t id) const {
    return std::binary_search(partIds.begin(), partIds.end(), id);
}

void ReferenceCheck::checkPartIds(TextReview& review, const Sprite& sprite) const {
    // The index i is what placeOfField uses to put each finding at that part's own id field.
    for (std::uint16_t i = 0; i < sprite.getPartCount(); ++i) {
        const std::int32_t id = sprite.getPartIds()[i];
        if (!inCatalogue(id)) {
            review.add(Severity::error, review.placeOfField("part id", i),
                       "part " + std::to_string(id) +
                           " is not in the catalogue: every assembly of this sprite pauses one second "
                           "for it and puts the default part (cell 1, 1 of entry 3) in its place");
        }
    }
}

void ReferenceCheck::checkAnimation(TextReview& review, const Sprite& shown, std::size_t offset) const {
    const std::int32_t* const ids = shown.getPartIds();
    const auto holds = [&](std::int32_t id) {
        return std::find(ids, ids + shown.getPartCount(), id) != ids + shown.getPartCount();
    };
    // With neither part present, no swap ever touches the sprite, so there is nothing more to
    // check.
    if (!holds(standingPart) && !holds(swappedPart)) {
        review.add(Severity::warning, offset,
                   "sprite 1 holds neither part 1 nor part 5: the program's animation swaps the first "
                   "part 1 of sprite 1 for part 5 and back, so sprite 1 never changes",
                   TextReview::Order::shownSprite);
        return;
    }
    for (const std::int32_t id : {standingPart, swappedPart}) {
        // Only a part that the swap brings in from outside the sprite needs the catalogue. For id
        // 5, standingPart + swappedPart - id gives 1, so the message reads "swaps part 1 ... for
        // part 5".
        if (!holds(id) && !inCatalogue(id)) {
            review.add(Severity::error, offset,
                       "the program's animation swaps part " +
                           std::to_string(standingPart + swappedPart - id) + " of sprite 1 for part " +
                           std::to_string(id) +
                           ", which is not in the catalogue: every such swap pauses one second and "
                           "shows the default part",
                       TextReview::Order::shownSprite);
        }
    }
    // With no pair of cells, or with cells of equal size, a swap does not move the figure.
    if (!pair || pair->standing == pair->swapped) {
        return;
    }
    // The slot that trades its part at every swap: the first part 1, or, with none, the first
    // part 5, which the second swap turns into a 1.
    const std::int32_t* const end = ids + shown.getPartCount();
    const std::int32_t* traded = std::find(ids, end, standingPart);
    if (traded == end) {
        traded = std::find(ids, end, swappedPart);
    }
    // For example, width 16 and height 32 give "16x32".
    const auto size = [](CellSize cell) {
        return std::to_string(cell.width) + "x" + std::to_string(cell.height);
    };
    review.add(Severity::warning, offset,
               "the program's animation swaps part 1 (" + size(pair->standing) + ") and part 5 (" +
                   size(pair->swapped) + ") in slot " + std::to_string(traded - ids) +
                   " of sprite 1, but their cells differ in size: the figure jumps at every swap",
               TextReview::Order::shownSprite);
}

} // namespace partsprite
