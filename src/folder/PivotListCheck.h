#pragma once

#include "folder/FindingSink.h"
#include "folder/TextReview.h"
#include "scene/PivotList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

/// The pivot list: how its text reads (as the other lists' texts are reviewed), kinds and modes the
/// look-ups do not know and points past the range of --pivot (errors: such a record is passed
/// over), pivots of a sprite the sprite list does not hold or of an animation animations.txt does
/// not hold, and a sprite or animation given a pivot twice (warnings, naming the record that wins).
/// Loads the file twice: first to learn which record wins each look-up, which a finding at an
/// earlier record depends on, then to review it in file order.
class PivotListCheck : private TextReview::RecordChecks {
public:
    /// Checks the pivot list at `path` (the name findings show) against `sprites`, the ids of the
    /// sprite list as the tools load it, sorted and without repeats, and `animations`, the names
    /// of animations.txt (none when the folder has no such file); findings go to `sink` (not owned).
    PivotListCheck(std::string path, std::vector<std::int32_t> sprites, std::vector<std::string> animations,
                   FindingSink& sink)
        : file(std::move(path)), out(sink), spriteIds(std::move(sprites)),
          animationNames(std::move(animations)) {}

    /// Runs the check once.
    void run();

private:
    void headRead(TextReview& review) override;
    void recordRead(TextReview& review, std::size_t record) override;

    std::string file;
    FindingSink& out;
    // Sorted, without repeats.
    std::vector<std::int32_t> spriteIds;
    std::vector<std::string> animationNames;
    // The records read whole, in file order, and which of them a look-up can use.
    std::vector<PivotRecord> sound;
    std::vector<bool> usable;
    const PivotList* loading = nullptr;
};

} // namespace partsprite
