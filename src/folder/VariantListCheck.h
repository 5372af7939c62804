#pragma once

#include "folder/FindingSink.h"
#include "folder/PartColours.h"
#include "folder/TextReview.h"
#include "scene/VariantList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

/// The variant list: how its text reads (as the other lists' texts are reviewed); names that cannot
/// name a variant on a command line or in an export (with `+` or `/`, or not UTF-8: errors) and
/// names given twice (a warning naming the record that wins); parts the catalogue does not hold
/// in substitutions and among the parts recoloured (errors); colour words that are not `#rrggbb`
/// and pairs for the mask colour (errors); and colours to map that no picture holds, pairs and
/// substitutions that a later one for the same colour or part replaces, a pair that draws the mask
/// colour, mirror flags other than 0 and 1 and negative counts (warnings). Loads the file twice:
/// first to learn every record's name and what the pictures are to be asked about, then to review
/// it in file order.
class VariantListCheck : private TextReview::RecordChecks {
public:
    /// Checks the variant list at `path` (the name findings show); findings go to `sink` (not owned).
    VariantListCheck(std::string path, FindingSink& sink) : file(std::move(path)), out(sink) {}

    /// The first load, which needs neither the catalogue nor the datafile and hands on no finding.
    void survey();
    /// What the pictures are to be asked, once surveyed: the colours the variants map and the
    /// parts whose colours they list.
    PartColours coloursToFind() const { return PartColours(colours, listedParts); }
    /// Runs the check once (surveying first when it was not) against `parts`, the ids of the part
    /// catalogue as the tools load it, and `held`, the pictures' colours as `coloursToFind` asked
    /// for them and a survey of the catalogue found them (not kept).
    void run(std::vector<std::int32_t> parts, const PartColours& held);

private:
    class RecordReads;

    void headRead(TextReview& review) override;
    void recordRead(TextReview& review, std::size_t record) override;

    std::string file;
    FindingSink& out;
    bool surveyed = false;
    // The names of the records read whole, in file order; empty for the others.
    std::vector<std::string> names;
    std::vector<std::uint32_t> colours;
    std::vector<std::int32_t> listedParts;
    // During `run`: sorted, without repeats.
    std::vector<std::int32_t> partIds;
    const PartColours* pictures = nullptr;
    const VariantList* loading = nullptr;
    const RecordReads* reads = nullptr;
};

} // namespace partsprite
