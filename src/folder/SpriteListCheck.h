#pragma once

#include "data/SpriteList.h"
#include "folder/FindingSink.h"
#include "folder/LaterRecords.h"
#include "folder/ReferenceCheck.h"
#include "folder/ShownSpriteCheck.h"
#include "folder/TextReview.h"
#include "sprite/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The sprite list: how its text reads, ids that two records give, sprites the program never
/// assembles, ids it assembles that no sprite has, a missing sprite 1, and (through the reference
/// check) the parts its sprites use. Loads the file twice as the program does: first to learn
/// every record's id, which findings at the count and at earlier records depend on, then to
/// review it and hand on the findings in file order.
class SpriteListCheck : private TextReview::RecordChecks {
public:
    /// Checks the sprite list at `path` (the name findings show) against `references` (not
    /// owned), handing findings to `sink` (not owned); `shownChecks` (not owned), when given,
    /// adds its findings for a sound sprite 1.
    SpriteListCheck(std::string path, const ReferenceCheck& references, FindingSink& sink,
                    const ShownSpriteCheck* shownChecks = nullptr)
        : file(std::move(path)), catalogue(references), out(sink), shownChecker(shownChecks) {}

    /// Runs the check once.
    void run();

private:
    void headRead(TextReview& review) override;
    void recordRead(TextReview& review, std::size_t record) override;

    std::string file;
    const ReferenceCheck& catalogue;
    FindingSink& out;
    const ShownSpriteCheck* shownChecker = nullptr;
    SpriteList* loading = nullptr;
    std::optional<LaterRecords> later;
    // What the first load tells: the ids the program assembles that no sprite has, and the sprite 1
    // the program finds, its record and whether it was read whole.
    std::int64_t assembled = 0;
    std::vector<std::int32_t> missing;
    std::optional<Sprite> shown;
    std::size_t shownRecord = 0;
    bool shownSound = false;
};

} // namespace partsprite
