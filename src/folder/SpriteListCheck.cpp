#include "folder/SpriteListCheck.h"

#include "data/RecordReader.h"
#include "folder/BoundedLoad.h"
#include "folder/CompleteRecords.h"
#include "folder/FindingText.h"
#include "folder/RecordSurvey.h"
#include "folder/WholeLoad.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

// The sprite the program shows and animates.
constexpr std::int32_t shownSprite = 1;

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

void SpriteListCheck::survey() {
    survey(readChecked(file));
}

void SpriteListCheck::survey(RecordReader plain) {
    // The file is read once: each load after the first takes over the text of the one before.
    {
        SpriteList sprites;
        if (WholeLoad::load(sprites, plain)) {
            text = plain.takeText();
            // Every record was read whole, and the count is the number of records.
            learn(sprites, static_cast<std::size_t>(sprites.count()), sprites.count(),
                  [](std::size_t) { return true; });
            return;
        }
    }
    SpriteList sprites;
    RecordSurvey survey;
    RecordReader surveyed = RecordReader::fromText(plain.takeText());
    loadBounded(sprites, surveyed, survey);
    text = surveyed.takeText();
    learn(sprites, survey.realRecords(), survey.programCount(),
          [&survey](std::size_t record) { return survey.sound(record); });
}

void SpriteListCheck::learn(const SpriteList& sprites, std::size_t realRecords, std::int64_t programCount,
                            const std::function<bool(std::size_t)>& sound) {
    std::vector<std::int32_t> ids(static_cast<std::size_t>(sprites.count()));
    std::size_t index = ids.size();
    for (const SpriteNode* node = sprites.getNewest(); node != nullptr && index > 0; node = node->older()) {
        ids[--index] = node->getSprite().getId();
        // The newest sprite 1 is the one every lookup finds.
        if (!shown && ids[index] == shownSprite) {
            shown = node->getSprite();
            shownRecord = index;
        }
    }
    shownSound = shown && sound(shownRecord);
    const std::size_t realSprites = std::min(realRecords, ids.size());
    assembled = programCount;
    later.emplace(
        std::vector<std::int32_t>(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(realSprites)));
    std::sort(ids.begin(), ids.end());
    // Only when every record the program makes comes from the file: records made from held
    // values are told of where the reads failed, and a damaged count would make this a long walk.
    if (assembled <= static_cast<std::int64_t>(realSprites)) {
        for (std::int64_t id = 2; id <= assembled; ++id) {
            if (!std::binary_search(ids.begin(), ids.end(), static_cast<std::int32_t>(id))) {
                missing.push_back(static_cast<std::int32_t>(id));
            }
        }
    }
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    spriteIds = std::move(ids);
}

void SpriteListCheck::review(const ReferenceCheck& references, const ShownSpriteCheck* shownChecks) {
    catalogue = &references;
    shownChecker = shownChecks;
    SpriteList sprites;
    RecordReader reader = RecordReader::fromText(std::move(text));
    TextReview review(file, reader, false, *this, out);
    loading = &sprites;
    loadBounded(sprites, reader, review);
    review.finish(
        [&sprites](std::size_t record) {
            const auto count = static_cast<std::size_t>(sprites.count());
            const SpriteNode* node = sprites.getNewest();
            for (std::size_t i = count; node != nullptr && i > record + 1; --i) {
                node = node->older();
            }
            return record < count && node != nullptr ? describeSprite(node->getSprite()) : std::string();
        },
        [](const std::string& rest) {
            return CompleteRecords::idsIn<SpriteList>(
                rest, "4294967295", [](const SpriteNode& node) { return node.getSprite().getId(); });
        });
    loading = nullptr;
}

void SpriteListCheck::headRead(TextReview& review) {
    const std::size_t count = review.progress().countOffset();
    if (!missing.empty()) {
        review.add(Severity::warning, count,
                   std::string(missing.size() == 1 ? "no sprite has the id " : "no sprites have the ids ") +
                       idList(missing) + ": the program assembles ids 1 to " + std::to_string(assembled) +
                       " and pauses one second for each missing one, at start and at every part swap",
                   TextReview::Order::assembledIds);
    }
    if (!shown) {
        review.add(Severity::error, count,
                   "no sprite has the id 1: the program shows sprite 1, and without it every frame "
                   "pauses one second",
                   TextReview::Order::shownSprite);
    } else if (!shownSound) {
        catalogue->checkAnimation(review, *shown, count);
    }
}

void SpriteListCheck::recordRead(TextReview& review, std::size_t record) {
    if (!review.progress().sound(record)) {
        return; // what held values made of it is told where the reads failed
    }
    if (record >= static_cast<std::size_t>(loading->count())) {
        // The loader leaves a whole record out only when memory for it ran out, and findings of
        // a list it never held would be false (the newest node is another record's, or none).
        throw std::bad_alloc();
    }
    const Sprite& sprite = loading->getNewest()->getSprite();
    catalogue->checkPartIds(review, sprite);
    const std::optional<std::size_t> laterRecord = later->laterOf(record);
    if (laterRecord) {
        review.add(Severity::warning, review.placeOfField("id"),
                   "sprite id " + std::to_string(sprite.getId()) + " is given again by record " +
                       std::to_string(*laterRecord + 1) +
                       ", which every lookup finds instead, so this record is never used");
    } else if (sprite.getId() < 1 || sprite.getId() > assembled) {
        review.add(Severity::warning, review.placeOfField("id"),
                   "sprite " + std::to_string(sprite.getId()) +
                       " is never assembled: the program assembles the sprites with ids 1 to " +
                       std::to_string(assembled) + " (the count)",
                   TextReview::Order::assembledIds);
    }
    if (shown && shownSound && record == shownRecord) {
        catalogue->checkAnimation(review, sprite, review.placeOfField("id"));
        if (shownChecker != nullptr) {
            shownChecker->check(review, sprite, review.placeOfField("id"));
        }
    }
}

} // namespace partsprite
