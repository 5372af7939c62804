#include "tool/SpriteListCheck.h"

#include "tool/FindingText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

std::string describeSprite(const Sprite& sprite) {
    std::string result = "with id " + std::to_string(sprite.getId()) + ", header values " +
                         std::to_string(sprite.getHeaderValue1()) + ", " +
                         std::to_string(sprite.getHeaderValue2()) + " and " +
                         std::to_string(sprite.getHeaderValue3()) + " and ";
    if (sprite.getPartCount() == 0) {
        return result + "no parts";
    }
    // Made from held values alone, so every part of such a record is the same.
    return result + plural(sprite.getPartCount(), "part", "parts") + ", each part " +
           std::to_string(sprite.getPartIds()[0]) + " at offset (" +
           std::to_string(sprite.getPartXOffsets()[0]) + ", " + std::to_string(sprite.getPartYOffsets()[0]) +
           ")";
}

} // namespace

void checkSpriteList(TextReview& review, const std::vector<Sprite*>& records, const SpriteList& sprites) {
    review.reviewReads([&records](std::size_t record) {
        return record < records.size() ? records[record]->getPartCount() : std::uint16_t{0};
    });
    review.reviewRecords(
        [&records](std::size_t record) {
            return record < records.size() ? describeSprite(*records[record]) : std::string();
        },
        [](const std::string& rest) { return LoadedText::recordIdsIn<SpriteList>(rest, "4294967295"); });

    // Ids and the last record that gives each, so that large files are checked in linear time;
    // the list's own lookups walk every node.
    std::unordered_set<std::int32_t> ids;
    for (const Sprite* sprite : records) {
        ids.insert(sprite->getId());
    }
    const std::size_t realSprites = std::min(review.realRecords(), records.size());
    const std::int64_t assembled = review.programCount();
    std::unordered_map<std::int32_t, std::size_t> lastRecord;
    for (std::size_t r = 0; r < realSprites; ++r) {
        lastRecord[records[r]->getId()] = r;
    }
    for (std::size_t r = 0; r < realSprites; ++r) {
        if (!review.sound(r)) {
            continue; // what held values made of it is told where the reads failed
        }
        const Sprite& sprite = *records[r];
        const std::size_t later = lastRecord[sprite.getId()];
        const bool shadowed = later != r;
        if (shadowed) {
            review.add(Severity::warning, review.placeOfField(r, "id"),
                       "sprite id " + std::to_string(sprite.getId()) + " is given again by record " +
                           std::to_string(later + 1) +
                           ", which every lookup finds instead, so this record is never used");
        }
        if (!shadowed && (sprite.getId() < 1 || sprite.getId() > assembled)) {
            review.add(Severity::warning, review.placeOfField(r, "id"),
                       "sprite " + std::to_string(sprite.getId()) +
                           " is never assembled: the program assembles the sprites with ids 1 to " +
                           std::to_string(assembled) + " (the count)");
        }
    }
    // Only when every record the program makes comes from the file: records made from held values
    // are told of where the reads failed, and a damaged count would make this a long walk.
    std::vector<std::int32_t> missing;
    for (std::int64_t id = 2; assembled <= static_cast<std::int64_t>(realSprites) && id <= assembled; ++id) {
        if (ids.count(static_cast<std::int32_t>(id)) == 0) {
            missing.push_back(static_cast<std::int32_t>(id));
        }
    }
    if (!missing.empty()) {
        review.add(Severity::warning, review.countOffset(),
                   std::string(missing.size() == 1 ? "no sprite has the id " : "no sprites have the ids ") +
                       idList(missing) + ": the program assembles ids 1 to " + std::to_string(assembled) +
                       " and pauses one second for each missing one, at start and at every part swap");
    }
    if (!sprites.contains(1)) {
        review.add(Severity::error, review.countOffset(),
                   "no sprite has the id 1: the program shows sprite 1, and without it every frame "
                   "pauses one second");
    }
}

} // namespace partsprite
