/*
 * Reviews the animation list's text for faults the loader passes over, and sends each as a
 * finding. run first probes the text for the second form's version, and stops with one finding
 * when that version is readable but not the one this code reads. Otherwise it loads the file once
 * with a survey, only to collect the names of the records read whole. It then loads the file a
 * second time under a TextReview, which calls recordRead for each record. recordRead reaches the
 * list being loaded and the file's text through the loading and reader pointers, which are set
 * only during that second load.
 */
#include "folder/AnimationListCheck.h"

#include "data/RecordReader.h"
#include "folder/BoundedLoad.h"
#include "folder/FindingText.h"
#include "folder/OrderedFindings.h"
#include "folder/RecordSurvey.h"
#include "folder/Utf8Text.h"

#include <algorithm>
#include <optional>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

// Builds the text that names a record in the review's findings: its name and frame count, plus the
// first frame's sprite and ticks when there are frames.
std::string describeAnimation(const Animation& animation) {
    std::string result = "named '" + animation.name + "' with " +
                         plural(static_cast<std::int64_t>(animation.frames.size()), "frame", "frames");
    if (animation.frames.empty()) {
        return result;
    }
    // Made from held values alone, so every frame of such a record is the same.
    return result + ", each sprite " + std::to_string(animation.frames[0].spriteId) + " for " +
           plural(animation.frames[0].ticks, "tick", "ticks");
}

// The form the text is in, as the loader tells it: the first when it does not begin with the
// second form's marker; else the version read after the marker (none when it cannot be read).
struct TextForm {
    // True only when the text begins with the second form's marker.
    bool second = false;
    // Set only when a number can be read after the marker.
    std::optional<std::int32_t> version;
    // Where the marker begins in the text; the version finding is placed there.
    std::size_t markerAt = 0;
};

TextForm formOf(const std::string& text) {
    TextForm form;
    RecordReader probe = RecordReader::fromText(text);
    // Text without the marker is in the first form, so the defaults stand: no version, marker at
    // 0.
    if (!probe.nextWordIs(AnimationList::formMarker)) {
        return form;
    }
    form.second = true;
    std::string marker;
    probe.readWord(marker);
    // offset() is past the word just read, so subtracting the word's length gives the marker's
    // start.
    form.markerAt = probe.offset() - marker.size();
    std::int32_t version = 0;
    if (probe.readSigned(version)) {
        form.version = version;
    }
    return form;
}

} // namespace

void AnimationListCheck::run() {
    {
        // A version this partsprite does not know makes no animations, and its text may mean
        // anything: the one finding is the version, at the marker.
        const RecordReader whole = readChecked(file);
        const TextForm form = formOf(whole.text());
        secondForm = form.second;
        // An unreadable version does not stop the check here; only a readable, different one does.
        if (form.version && *form.version != AnimationList::secondFormVersion) {
            OrderedFindings found(file, whole.text(), out);
            found.add(form.markerAt, OrderedFindings::Order::reading, Severity::error,
                      "the file is in version " + std::to_string(*form.version) +
                          " of the animations' second form, written by a newer partsprite: this one reads "
                          "version " +
                          std::to_string(AnimationList::secondFormVersion) +
                          " only and makes no animations of it",
                      true);
            // Returns before either load, so a text of an unknown version yields this one finding
            // alone.
            found.releaseAll();
            return;
        }
    }
    {
        AnimationList animations;
        RecordSurvey survey;
        loadBounded(animations, file, survey);
        // names gets one entry per loaded animation, in file order, so recordRead can look past
        // its own record for later repeats of a name.
        for (std::int32_t i = 0; i < animations.count(); ++i) {
            const auto record = static_cast<std::size_t>(i);
            names.push_back(survey.sound(record) ? animations.at(record).name : std::string());
        }
    }
    AnimationList animations;
    RecordReader fileReader = RecordReader::fromFile(file.c_str());
    TextReview review(file, fileReader, true, *this, out);
    review.setLoaderPauses(false);
    // Set before the load because recordRead runs during it and reads the animation just loaded
    // and the text around its fields.
    loading = &animations;
    reader = &fileReader;
    loadBounded(animations, fileReader, review);
    review.finish(
        [&animations](std::size_t record) {
            return record < static_cast<std::size_t>(animations.count())
                       ? describeAnimation(animations.at(record))
                       : std::string();
        },
        // The rest of a file whose count is too small holds animations, which have no ids to name.
        [](const std::string&) { return std::vector<std::int32_t>(); });
    // Cleared so that they never point at the local list and reader once these are gone.
    loading = nullptr;
    reader = nullptr;
}

void AnimationListCheck::headRead(TextReview&) {}

void AnimationListCheck::recordRead(TextReview& review, std::size_t record) {
    // A record not read whole, or beyond what the list keeps, gets no checks here.
    if (!review.progress().sound(record) || record >= static_cast<std::size_t>(loading->count())) {
        return; // what held values made of it is told where the reads failed
    }
    const Animation& animation = loading->at(record);
    // Only the second form has directions, so first-form records are never checked for one.
    if (secondForm && !animation.hasKnownDirection()) {
        review.add(Severity::error, review.placeOfField("direction"),
                   "the direction " + quotedText(animation.direction) +
                       " is none that partsprite plays (forward, reverse, ping-pong): the animation plays "
                       "forward");
    }
    // The count as written: the animation keeps at most as many frames as the form does, and none
    // for a negative count.
    const std::size_t countAt = review.placeOfField("frame count");
    // The count is read again from the text at its field, because the frames that are kept cannot
    // show a negative or oversized count.
    RecordReader token = RecordReader::fromText(reader->text().substr(countAt));
    std::int32_t written = 0;
    const std::string kept = std::to_string(secondForm ? Animation::maxFrames : Animation::firstFormFrames);
    // A count that cannot be read as a number gives no finding here. For example, a second-form
    // count above maxFrames is reported as read whole, with only the first maxFrames frames kept.
    if (token.readSigned(written) &&
        (written < 0 || static_cast<std::size_t>(written) >
                            (secondForm ? Animation::maxFrames : Animation::firstFormFrames))) {
        review.add(Severity::error, countAt,
                   written < 0 ? "the frame count " + std::to_string(written) +
                                     " is negative: the animation has no frames"
                               : "an animation holds at most " + kept + " frames, but the frame count is " +
                                     std::to_string(written) + ": the load reads all " +
                                     std::to_string(written) + " frames and keeps the first " + kept);
    }
    if (!isUtf8Text(animation.name)) {
        review.add(Severity::error, review.placeOfField("name"),
                   "the animation name " + quotedText(animation.name) +
                       " is not UTF-8: export writes the names into the atlas's JSON, which holds only "
                       "UTF-8, and refuses the data");
    }
    // Searches only the records after this one, so for a repeated name each record but the last is
    // warned about. The message names the next repeat, numbered from 1.
    const auto later =
        std::find(names.begin() + static_cast<std::ptrdiff_t>(record) + 1, names.end(), animation.name);
    if (later != names.end()) {
        review.add(Severity::warning, review.placeOfField("name"),
                   "the animation name " + animation.name + " is given again by record " +
                       std::to_string(later - names.begin() + 1) +
                       ", which every look-up by name finds instead, so this record is never used");
    }
    if (animation.name == "swap") {
        review.add(Severity::error, review.placeOfField("name"),
                   "the name swap is the one export gives the program's part swap of sprite 1, so export "
                   "refuses an animation of that name: give it another");
    }
    for (std::size_t i = 0; i < animation.frames.size(); ++i) {
        const std::int32_t id = animation.frames[i].spriteId;
        // binary_search relies on spriteIds being sorted, as the constructor requires.
        if (!std::binary_search(spriteIds.begin(), spriteIds.end(), id)) {
            review.add(Severity::error, review.placeOfField(AnimationList::spriteIdLabel(i)),
                       "frame " + std::to_string(i + 1) + " shows sprite " + std::to_string(id) +
                           ", which the sprite list does not hold: played, the frame before it stays on "
                           "show, and render --animation refuses the animation");
        }
        // Messages number frames from 1, while the field labels take the 0-based index.
        if (animation.frames[i].ticks == 0) {
            review.add(Severity::warning, review.placeOfField(AnimationList::durationLabel(i)),
                       "frame " + std::to_string(i + 1) +
                           " has a duration of 0 ticks: it is played for one tick");
        }
    }
}

} // namespace partsprite
