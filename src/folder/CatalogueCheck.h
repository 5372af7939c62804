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
    /// Checks the catalogue at `path` (the name findings show), handing findings to `sink` (not
    /// owned).
    CatalogueCheck(std::string path, FindingSink& sink) : file(std::move(path)), out(sink) {}

    /// The first load, which needs no datafile and hands on no finding, so that it can run while
    /// the datafile is still being read. `run` makes it when it was not made.
    void survey();
    /// As `survey`, from `plain`, the file's text as read by the caller and not read from yet.
    void survey(RecordReader plain);
    /// Runs the check once against `sheets` (not owned, used only during the call). Returns the
    /// ids of every part the program's catalogue holds. `whileLoaded`, when given, is shown the
    /// catalogue as the program holds it once the review has loaded it, before it is let go, so
    /// that a later check keeps what it needs of it.
    std::vector<std::int32_t> run(const DatafileCheck& sheets,
                                  const std::function<void(const SpritePartList&)>& whileLoaded = {});
    /// After `run`: the cells of parts 1 and 5 as the program finds them, when both were read
    /// whole; nothing when either is missing or made from held values.
    std::optional<ReferenceCheck::SwapPair> getSwapPair() const { return swapPair; }

private:
    void headRead(TextReview&) override {}
    void recordRead(TextReview& review, std::size_t record) override;

    std::string file;
    const DatafileCheck* datafile = nullptr;
    FindingSink& out;
    /// Between the survey and the review: the file's text, read once, and every record's id.
    std::optional<std::string> text;
    std::vector<std::int32_t> ids;
    const SpritePartList* loading = nullptr;
    std::optional<LaterRecords> later;
    std::optional<ReferenceCheck::SwapPair> swapPair;
};

} // namespace partsprite
