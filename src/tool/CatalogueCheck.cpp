/*
 * Adds the part catalogue's own findings to its text review. The review is first given a read
 * callback that returns 0 for every read, a description of each record, and the ids found in text
 * after the last record. Then it is given a warning for each id that more than one record gives. A
 * map from each id to its last record keeps that search to two passes over the records.
 */
#include "tool/CatalogueCheck.h"

#include "data/SpritePartList.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

// Spells out every field of a part for the review's record descriptions, writing an empty name out
// in words rather than as empty quotes.
std::string describePart(const SpritePart& part) {
    const std::string name = part.getName().empty() ? "an empty name" : "the name '" + part.getName() + "'";
    return "with " + name + ", id " + std::to_string(part.getId()) + ", sheet index " +
           std::to_string(part.getSheetIndex()) + ", column " + std::to_string(part.getColumn()) + ", row " +
           std::to_string(part.getRow()) + ", width " + std::to_string(part.getWidth()) + " and height " +
           std::to_string(part.getHeight());
}

} // namespace

void checkCatalogue(TextReview& review, const std::vector<const SpritePart*>& parts) {
    review.reviewReads([](std::size_t) { return std::uint16_t{0}; });
    review.reviewRecords(
        [&parts](std::size_t record) {
            // Records past the parts that were loaded get an empty description.
            return record < parts.size() ? describePart(*parts[record]) : std::string();
        },
        [](const std::string& rest) { return LoadedText::recordIdsIn<SpritePartList>(rest, "2147483647"); });

    // The last record that gives each id, so that large files are checked in linear time; the
    // list's own lookups walk every node.
    const std::size_t realParts = std::min(review.realRecords(), parts.size());
    std::unordered_map<std::int32_t, std::size_t> lastRecord;
    for (std::size_t r = 0; r < realParts; ++r) {
        // Later records overwrite earlier ones, so each id maps to its last record; e.g. id 7 in
        // records 2 and 5 (counted from 0) maps to 5.
        lastRecord[parts[r]->getId()] = r;
    }
    for (std::size_t r = 0; r < realParts; ++r) {
        if (!review.sound(r)) {
            continue; // what held values made of it is told where the reads failed
        }
        const SpritePart& part = *parts[r];
        // Only the last record of an id passes. Each earlier record is warned once, with the last
        // one counted from 1, so record 2 above is told "given again by record 6". The map also
        // holds records that are not sound, so the later record named may be one of those.
        if (const std::size_t later = lastRecord[part.getId()]; later != r) {
            review.add(Severity::warning, review.placeOfField(r, "id"),
                       "part id " + std::to_string(part.getId()) + " is given again by record " +
                           std::to_string(later + 1) +
                           ", which every lookup finds instead, so this record is never used");
        }
    }
}

} // namespace partsprite
