#pragma once

#include "folder/FindingSink.h"
#include "folder/TextReview.h"
#include "scene/AnimationList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

/// The animation list: how its text reads (as the other lists' texts are reviewed), a second form
/// of a version this partsprite does not read, direction words no player knows, frame counts
/// outside 0 to 10 (0 to 256 in the second form), names that are not UTF-8 (which the export's JSON cannot
/// hold), two animations of one name, frames naming a sprite the sprite list does not hold and frames of no
/// duration. Loads the file twice: first to learn every record's name, which a finding at an earlier record
/// depends on, then to review it in file order.
class AnimationListCheck : private TextReview::RecordChecks {
public:
    /// Checks the animation list at `path` (the name findings show) against `sprites`, the ids of
    /// the sprite list as the tools load it, sorted and without repeats; findings go to `sink`
    /// (not owned).
    AnimationListCheck(std::string path, std::vector<std::int32_t> sprites, FindingSink& sink)
        : file(std::move(path)), out(sink), spriteIds(std::move(sprites)) {}

    /// Runs the check once.
    void run();
    /// The names of the animations read whole, in file order (empty for the others), once run.
    const std::vector<std::string>& getNames() const { return names; }

private:
    void headRead(TextReview& review) override;
    void recordRead(TextReview& review, std::size_t record) override;

    std::string file;
    FindingSink& out;
    // Sorted, without repeats.
    std::vector<std::int32_t> spriteIds;
    // The names of the records read whole, in file order; empty for the others.
    std::vector<std::string> names;
    const AnimationList* loading = nullptr;
    const RecordReader* reader = nullptr;
    // The text is in the file's second form, which has directions and keeps up to 256 frames.
    bool secondForm = false;
};

} // namespace partsprite
