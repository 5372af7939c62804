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
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The sprite list: how its text reads, ids that two records give, sprites the program never
/// assembles, ids it assembles that no sprite has, a missing sprite 1, and (through the reference
/// check) the parts its sprites use. Loads the file twice as the program does: first to learn
/// every record's id, which findings at the count and at earlier records depend on, then to
/// review it and hand on the findings in file order. The two loads are apart, so that what the
/// first learns (sprite 1, the ids) serves the checks of the other files in between; both read
/// the same text, the file being read once. The first is the program's plain load when the file
/// reads whole, an observed one when a read fails.
class SpriteListCheck : private TextReview::RecordChecks {
public:
    /// Checks the sprite list at `path` (the name findings show), handing findings to `sink`
    /// (not owned).
    SpriteListCheck(std::string path, FindingSink& sink) : file(std::move(path)), out(sink) {}

    /// The first load: every record's id and the sprite 1 the program finds. Hands on no finding;
    /// throws std::runtime_error when the file can no longer be read.
    void survey();
    /// As `survey`, from `plain`, the file's text as read by the caller and not read from yet.
    void survey(RecordReader plain);
    /// After `survey`: sprite 1 as the program finds it (the newest record of id 1), if any.
    const std::optional<Sprite>& getShownSprite() const { return shown; }
    /// After `survey`: the id of every sprite the program's list holds, sorted, without repeats.
    const std::vector<std::int32_t>& getSpriteIds() const { return spriteIds; }
    /// After `survey`: the second load, reviewed against `references` (not owned) and handed on
    /// in file order; `shownChecks` (not owned), when given, adds its findings for a sound
    /// sprite 1.
    void review(const ReferenceCheck& references, const ShownSpriteCheck* shownChecks = nullptr);

private:
    /// What the first load tells, from the list it made: `realRecords` hold something of the file,
    /// the program assembles `programCount` ids, and `sound` tells whether a record was read whole.
    void learn(const SpriteList& sprites, std::size_t realRecords, std::int64_t programCount,
               const std::function<bool(std::size_t)>& sound);
    void headRead(TextReview& review) override;
    void recordRead(TextReview& review, std::size_t record) override;

    std::string file;
    FindingSink& out;
    const ReferenceCheck* catalogue = nullptr;
    const ShownSpriteCheck* shownChecker = nullptr;
    std::vector<std::int32_t> spriteIds;
    // The file's text as the first load read it, for the second.
    std::string text;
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
