/*
 * Checks a read sprite list against the catalogue's part ids and adds each problem to the review.
 * First, each sound record among those actually read has its part ids looked up in `partIds`.
 * Then, if sprite 1 is in the list, its record is tested for the two parts the program's animation
 * swaps. Unsound records are skipped, and a list without sprite 1 ends the check with no finding
 * here.
 */
#include "tool/ReferenceCheck.h"

#include <algorithm>
#include <string>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

// The sprite the demo shows and animates, and the two part ids its animation swaps.
constexpr std::int32_t shownSprite = 1;
constexpr std::int32_t standingPart = 1;
constexpr std::int32_t swappedPart = 5;

} // namespace

void checkReferences(TextReview& review, const std::vector<Sprite*>& records, const SpriteList& sprites,
                     const std::unordered_set<std::int32_t>& partIds) {
    // Only records the review counts as real are walked, and never past the end of `records`: with
    // 7 real records and 5 pointers, r runs from 0 to 4.
    const std::size_t realSprites = std::min(review.realRecords(), records.size());
    for (std::size_t r = 0; r < realSprites; ++r) {
        if (!review.sound(r)) {
            continue; // what held values made of it is told where the reads failed
        }
        const Sprite& sprite = *records[r];
        for (std::uint16_t i = 0; i < sprite.getPartCount(); ++i) {
            const std::int32_t id = sprite.getPartIds()[i];
            if (partIds.count(id) == 0) {
                review.add(Severity::error, review.placeOfField(r, "part id", i),
                           "part " + std::to_string(id) +
                               " is not in the catalogue: every assembly of this sprite pauses one second "
                               "for it and puts the default part (cell 1, 1 of entry 3) in its place");
            }
        }
    }
    if (!sprites.contains(shownSprite)) {
        return; // the sprite list's own finding
    }
    // The record is counted from the end of `records`: with 5 records and sprite 1 at list index
    // 0, it is records[4].
    const std::size_t record = static_cast<std::size_t>(static_cast<std::int32_t>(records.size()) - 1 -
                                                        sprites.indexOf(shownSprite));
    const Sprite& sprite = *records[record];
    const std::int32_t* const ids = sprite.getPartIds();
    const auto holds = [&](std::int32_t id) {
        return std::find(ids, ids + sprite.getPartCount(), id) != ids + sprite.getPartCount();
    };
    // Findings about sprite 1 point at its id field when its record read soundly, and at the count
    // offset otherwise.
    const std::size_t place = review.sound(record) ? review.placeOfField(record, "id") : review.countOffset();
    if (!holds(standingPart) && !holds(swappedPart)) {
        review.add(Severity::warning, place,
                   "sprite 1 holds neither part 1 nor part 5: the program's animation swaps the first "
                   "part 1 of sprite 1 for part 5 and back, so sprite 1 never changes");
        return;
    }
    // A part is reported only when sprite 1 lacks it and the catalogue lacks it too. The message
    // names the other part: for id 5 it says part 1 is swapped for 5, and for id 1 the reverse.
    for (const std::int32_t id : {standingPart, swappedPart}) {
        if (!holds(id) && partIds.count(id) == 0) {
            review.add(Severity::error, place,
                       "the program's animation swaps part " +
                           std::to_string(standingPart + swappedPart - id) + " of sprite 1 for part " +
                           std::to_string(id) +
                           ", which is not in the catalogue: every such swap pauses one second and "
                           "shows the default part");
        }
    }
}

} // namespace partsprite
