#pragma once

#include "folder/DataFiles.h"
#include "scene/CombinedVariant.h"

#include <string>
#include <vector>

namespace partsprite {

/// The variants a command line asks for, out of the folder's variants.txt: each a name of the
/// file or several joined with `+` ("hat+red", applied in that order).
struct ChosenVariants {
    /// In the order asked, each once.
    std::vector<CombinedVariant> variants;
    /// Why none were chosen, naming the variants there are; empty when chosen.
    std::string error;
    /// 2 when the file cannot be read, 1 when it lacks a name asked for.
    int status = 0;

    /// The variants of `files.variants` that `names` gives, read bounded as the check reads them;
    /// with `allOfThem`, "all" alone is every variant of the file, by its names in file order, each
    /// once. A folder without the file has no variants.
    static ChosenVariants of(const DataFiles& files, const std::vector<std::string>& names,
                             bool allOfThem = false);
};

} // namespace partsprite
