/*
 * Reviews the pivot list in two loads. The first, under a RecordSurvey, keeps each record read
 * whole and whether a look-up can use it, so that a finding at an earlier record can name a later
 * one that overrides it. The second goes through TextReview, which calls recordRead for each
 * record in file order while `loading` points at the list being filled. recordRead checks the
 * kind, then the mode or the point's range, then whether the sprite or animation exists, and last
 * whether a later usable record takes its place.
 */
#include "folder/PivotListCheck.h"

#include "data/RecordReader.h"
#include "folder/BoundedLoad.h"
#include "folder/FindingText.h"
#include "folder/RecordSurvey.h"

#include <algorithm>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

// What the record is about, as a finding names it.
std::string subjectOf(const PivotRecord& record) {
    return record.isSprite() ? "sprite " + std::to_string(record.spriteId)
                             : "the animation " + record.animation;
}

// Kinds must match first, so ids are compared only between sprite records and names only between
// the others.
bool sameSubject(const PivotRecord& a, const PivotRecord& b) {
    return a.kind == b.kind && (a.isSprite() ? a.spriteId == b.spriteId : a.animation == b.animation);
}

std::string describePivot(const PivotRecord& record) {
    std::string result = "of kind '" + record.kind + "'";
    return result +
           (record.isSprite() ? " for sprite " + std::to_string(record.spriteId)
                              : " for '" + record.animation + "'") +
           " with the pivot '" + record.mode + "'";
}

// For example 40000 fails and -32768 passes.
bool inRange(std::int32_t value) {
    return value >= -32768 && value <= 32767;
}

} // namespace

void PivotListCheck::run() {
    {
        PivotList pivots;
        RecordSurvey survey;
        loadBounded(pivots, file, survey);
        for (std::int32_t i = 0; i < pivots.count(); ++i) {
            const auto record = static_cast<std::size_t>(i);
            const bool read = survey.sound(record);
            sound.push_back(read ? pivots.at(record) : PivotRecord{});
            usable.push_back(read && pivots.at(record).isUsable());
        }
    }
    PivotList pivots;
    RecordReader fileReader = RecordReader::fromFile(file.c_str());
    TextReview review(file, fileReader, true, *this, out);
    review.setLoaderPauses(false);
    // recordRead reads the list through this pointer, so it is set only while the review's load
    // runs.
    loading = &pivots;
    loadBounded(pivots, fileReader, review);
    review.finish(
        [&pivots](std::size_t record) {
            return record < static_cast<std::size_t>(pivots.count()) ? describePivot(pivots.at(record))
                                                                     : std::string();
        },
        // The rest of a file whose count is too small holds pivots, which have no ids to name.
        [](const std::string&) { return std::vector<std::int32_t>(); });
    loading = nullptr;
}

void PivotListCheck::headRead(TextReview&) {}

void PivotListCheck::recordRead(TextReview& review, std::size_t record) {
    // The count check also covers a record the review reaches that the list does not hold.
    if (!review.progress().sound(record) || record >= static_cast<std::size_t>(loading->count())) {
        return; // what held values made of it is told where the reads failed
    }
    const PivotRecord& pivot = loading->at(record);
    const std::size_t subjectAt =
        review.placeOfField(pivot.isSprite() ? PivotList::spriteIdLabel : PivotList::animationLabel);
    // A kind that is neither ends this record's checks: no mode, subject or repeat finding follows
    // it.
    if (!pivot.isSprite() && !pivot.isAnimation()) {
        review.add(Severity::error, review.placeOfField(PivotList::kindLabel),
                   "the kind " + quotedText(pivot.kind) +
                       " is neither sprite nor animation: the record is read as one of an animation and "
                       "export passes it over");
        return;
    }
    // x and y are checked apart, so a point with both outside the range gets two errors.
    if (pivot.mode == PivotRecord::pointMode) {
        for (const auto& [value, label] :
             {std::pair{pivot.x, PivotList::xLabel}, std::pair{pivot.y, PivotList::yLabel}}) {
            if (!inRange(value)) {
                review.add(Severity::error, review.placeOfField(label),
                           "the point's " + std::string(label == PivotList::xLabel ? "x" : "y") + " " +
                               std::to_string(value) +
                               " is outside -32768 to 32767, the range that --pivot takes: export passes the "
                               "record over");
            }
        }
    } else if (!pivot.pivot()) {
        review.add(Severity::error, review.placeOfField(PivotList::modeLabel),
                   "the pivot " + quotedText(pivot.mode) +
                       " is none of root, feet, center and point X,Y: export passes the record over");
    }
    // binary_search relies on the sprite ids being sorted, as the constructor requires of its
    // caller.
    if (pivot.isSprite() && !std::binary_search(spriteIds.begin(), spriteIds.end(), pivot.spriteId)) {
        review.add(Severity::warning, subjectAt,
                   "the sprite list holds no sprite " + std::to_string(pivot.spriteId) +
                       ": export has no frame for this pivot");
    }
    // "swap" is the program's part swap of sprite 1, which export makes without animations.txt.
    if (pivot.isAnimation() && pivot.animation != "swap" &&
        std::find(animationNames.begin(), animationNames.end(), pivot.animation) == animationNames.end()) {
        review.add(Severity::warning, subjectAt,
                   "animations.txt holds no animation named " + quotedText(pivot.animation) +
                       ": export has no animation for this pivot");
    }
    // A record export already passes over is not reported as overridden as well.
    if (!usable[record]) {
        return;
    }
    // The later usable record of the same sprite or animation is the one every look-up takes.
    for (std::size_t later = sound.size(); later-- > record + 1;) {
        if (usable[later] && sameSubject(sound[later], pivot)) {
            review.add(Severity::warning, subjectAt,
                       subjectOf(pivot) + " is given a pivot again by record " + std::to_string(later + 1) +
                           ", which export takes instead, so this record is never used");
            break;
        }
    }
}

} // namespace partsprite
