/*
 * Resolves the variant names a command line gives against variants.txt. The file is loaded bounded
 * when it exists, and "all" can stand for every distinct name in file order. Each name asked for
 * is joined by VariantList::join into one CombinedVariant. The first name that cannot be joined
 * clears what was chosen and gives status 1, and an unreadable file gives status 2.
 */
#include "tool/ChosenVariants.h"

#include "folder/BoundedLoad.h"
#include "folder/ReadableFile.h"
#include "folder/RecordSurvey.h"
#include "scene/VariantList.h"

#include <algorithm>
#include <filesystem>

namespace partsprite {

ChosenVariants ChosenVariants::of(const DataFiles& files, const std::vector<std::string>& names,
                                  bool allOfThem) {
    ChosenVariants chosen;
    VariantList list;
    // A folder without the file leaves the list empty, so "all" is then refused as holding no
    // variants.
    if (std::filesystem::exists(files.variants)) {
        if (const std::string reason = unreadableReason(files.variants); !reason.empty()) {
            chosen.error = "cannot read " + files.variants + ": " + reason;
            chosen.status = 2;
            return chosen;
        }
        RecordSurvey bound;
        loadBounded(list, files.variants, bound);
    }
    std::vector<std::string> asked = names;
    // "all" is a keyword only with allOfThem and only when it is the sole name; otherwise it is
    // joined like any other name.
    if (allOfThem && names.size() == 1 && names.front() == "all") {
        asked.clear();
        for (std::int32_t i = 0; i < list.count(); ++i) {
            const std::string& name = list.at(static_cast<std::size_t>(i)).name;
            // Empty names are skipped and each name is kept once; e.g. records named hat, red, hat
            // give hat, red.
            if (!name.empty() && std::find(asked.begin(), asked.end(), name) == asked.end()) {
                asked.push_back(name);
            }
        }
        if (asked.empty()) {
            chosen.error = files.variants + " holds no variants";
            chosen.status = 1;
            return chosen;
        }
    }
    std::vector<std::string> taken;
    for (const std::string& name : asked) {
        // A repeated name is skipped, so hat,hat yields one variant.
        if (std::find(taken.begin(), taken.end(), name) != taken.end()) {
            continue;
        }
        VariantList::Joined joined = list.join(name);
        if (!joined.variant) {
            chosen.variants.clear();
            chosen.error = files.variants + ": " + joined.error;
            chosen.status = 1;
            return chosen;
        }
        taken.push_back(name);
        chosen.variants.push_back(std::move(*joined.variant));
    }
    return chosen;
}

} // namespace partsprite
