#pragma once

#include "data/SpritePartList.h"
#include "folder/DatafileCheck.h"
#include "folder/FindingSink.h"
#include "folder/LaterRecords.h"
#include "folder/ReferenceCheck.h"
#include "folder/TextReview.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The part catalogue: how its text reads, ids that two records give, and (through the datafile
/// check) whether each part can be drawn. Loads the file twice as the program does: first to
/// learn every record's id, since whether a later record repeats an id is told at the earlier
/// one, then to review it and hand on the findings in file order. The first is the program's plain
/// load when the file reads whole, an observed one when a read fails; both read the same text.
class CatalogueCheck : private TextReview::RecordChecks {
public:
    /// Checks the catalogue at `path` (the name findings show) against `sheets` (not owned),
    /// handing findings to `sink` (not owned).
    CatalogueCheck(std::string path, const DatafileCheck& sheets, FindingSink& sink)
        : file(std::move(path)), datafile(sheets), out(sink) {}

    /// Runs the check once. Returns the ids of every part the program's catalogue holds.
    /// `whileLoaded`, when given, is shown the catalogue as the program holds it once the review
    /// has loaded it, before it is let go, so that a later check keeps what it needs of it.
    std::vector<std::int32_t> run(const std::function<void(const SpritePartList&)>& whileLoaded = {});
    /// After `run`: the cells of parts 1 and 5 as the program finds them, when both were read
    /// whole; nothing when either is missing or made from held values.
    std::optional<ReferenceCheck::SwapPair> getSwapPair() const { return swapPair; }

private:
    void headRead(TextReview&) override {}
    void recordRead(TextReview& review, std::size_t record) override;

    std::string file;
    const DatafileCheck& datafile;
    FindingSink& out;
    const SpritePartList* loading = nullptr;
    std::optional<LaterRecords> later;
    std::optional<ReferenceCheck::SwapPair> swapPair;
};

} // namespace partsprite
