#include "folder/CatalogueCheck.h"

#include "data/RecordReader.h"
#include "folder/BoundedLoad.h"
#include "folder/CompleteRecords.h"
#include "folder/FindingText.h"
#include "folder/RecordSurvey.h"
#include "folder/WholeLoad.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

std::string describePart(const SpritePart& part) {
    const std::string name =
        part.getName().empty() ? "an empty name" : "the name " + quotedText(part.getName());
    return "with " + name + ", id " + std::to_string(part.getId()) + ", sheet index " +
           std::to_string(part.getSheetIndex()) + ", column " + std::to_string(part.getColumn()) + ", row " +
           std::to_string(part.getRow()) + ", width " + std::to_string(part.getWidth()) + " and height " +
           std::to_string(part.getHeight());
}

// The ids of the list's parts in file order.
std::vector<std::int32_t> idsOf(const SpritePartList& catalogue) {
    std::vector<std::int32_t> ids(static_cast<std::size_t>(catalogue.count()));
    std::size_t index = ids.size();
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr && index > 0;
         node = node->older()) {
        ids[--index] = node->getPart().getId();
    }
    return ids;
}

// The ids, in file order, of the catalogue whose text `reader` holds (not read yet), when the
// program's plain load reads it whole; nothing otherwise, for the survey to tell which records a
// failed read cost.
std::optional<std::vector<std::int32_t>> idsOfWholeLoad(RecordReader& reader) {
    SpritePartList catalogue;
    if (!WholeLoad::load(catalogue, reader)) {
        return std::nullopt;
    }
    return idsOf(catalogue);
}

} // namespace

void CatalogueCheck::survey() {
    survey(readChecked(file));
}

void CatalogueCheck::survey(RecordReader plain) {
    // The file is read once: each load after the first takes over the text of the one before.
    if (std::optional<std::vector<std::int32_t>> whole = idsOfWholeLoad(plain)) {
        text = plain.takeText();
        // Every record was read whole, so every one holds something of the file.
        ids = std::move(*whole);
        later.emplace(ids);
    } else {
        SpritePartList catalogue;
        RecordSurvey survey;
        RecordReader surveyed = RecordReader::fromText(plain.takeText());
        loadBounded(catalogue, surveyed, survey);
        text = surveyed.takeText();
        ids = idsOf(catalogue);
        // Only the records that hold something of the file are ever told to be given again.
        later.emplace(std::vector<std::int32_t>(
            ids.begin(),
            ids.begin() + static_cast<std::ptrdiff_t>(std::min(survey.realRecords(), ids.size()))));
    }
}

std::vector<std::int32_t> CatalogueCheck::run(const DatafileCheck& sheets,
                                              const std::function<void(const SpritePartList&)>& whileLoaded) {
    if (!text) {
        survey();
    }
    datafile = &sheets;
    SpritePartList catalogue;
    RecordReader reader = RecordReader::fromText(std::move(*text));
    text.reset();
    TextReview review(file, reader, true, *this, out);
    loading = &catalogue;
    loadBounded(catalogue, reader, review);
    review.finish(
        [&catalogue](std::size_t record) {
            const auto count = static_cast<std::size_t>(catalogue.count());
            const SpritePartNode* node = catalogue.getNewest();
            for (std::size_t i = count; node != nullptr && i > record + 1; --i) {
                node = node->older();
            }
            return record < count && node != nullptr ? describePart(node->getPart()) : std::string();
        },
        [](const std::string& rest) {
            return CompleteRecords::idsIn<SpritePartList>(
                rest, "2147483647", [](const SpritePartNode& node) { return node.getPart().getId(); });
        });
    loading = nullptr;
    // The animation's two parts, as its lookups find them (the later record of an id).
    std::optional<ReferenceCheck::CellSize> cells[2];
    const std::vector<SpritePartList::Found> swapped = catalogue.findEach({1, 5});
    for (std::size_t i = 0; i < 2; ++i) {
        const SpritePartList::Found& found = swapped[i];
        if (found.part != nullptr &&
            review.progress().sound(static_cast<std::size_t>(catalogue.count() - 1 - found.index))) {
            cells[i] = ReferenceCheck::CellSize{found.part->getWidth(), found.part->getHeight()};
        }
    }
    if (cells[0] && cells[1]) {
        swapPair = ReferenceCheck::SwapPair{*cells[0], *cells[1]};
    }
    if (whileLoaded) {
        whileLoaded(catalogue);
    }
    datafile = nullptr;
    return std::move(ids);
}

void CatalogueCheck::recordRead(TextReview& review, std::size_t record) {
    if (!review.progress().sound(record)) {
        return; // what held values made of it is told where the reads failed
    }
    if (record >= static_cast<std::size_t>(loading->count())) {
        // The loader leaves a whole record out only when memory for it ran out, and findings of
        // a list it never held would be false (the newest node is another record's, or none).
        throw std::bad_alloc();
    }
    const SpritePart& part = loading->getNewest()->getPart();
    datafile->checkSheet(review, part);
    if (const std::optional<std::size_t> laterRecord = later->laterOf(record)) {
        review.add(Severity::warning, review.placeOfField("id"),
                   "part id " + std::to_string(part.getId()) + " is given again by record " +
                       std::to_string(*laterRecord + 1) +
                       ", which every lookup finds instead, so this record is never used");
    }
}

} // namespace partsprite
