#include "editor/ReloadOffer.h"

#include "data/WholeFile.h"

#include <functional>

namespace partsprite {

ReloadOffer::Seen ReloadOffer::look(const std::vector<std::string>& files) {
    Seen seen;
    for (const std::string& file : files) {
        // A digest, not the bytes: data.dat may be large, and a change that keeps the digest is
        // as unlikely as it is harmless (a save still asks before writing over it).
        const WholeFile read = WholeFile::read(file.c_str());
        seen.emplace_back(file, read.error.empty()
                                    ? std::optional<std::size_t>(std::hash<std::string>{}(read.text))
                                    : std::nullopt);
    }
    return seen;
}

std::optional<ReloadOffer::Question> ReloadOffer::question(const EditorDocument& document) {
    const std::vector<std::string> changed = document.changedOnDisk();
    if (changed.empty()) {
        kept.clear();
        return std::nullopt;
    }
    asked = look(changed);
    if (asked == kept) {
        return std::nullopt;
    }
    kept.clear();
    return Question{
        std::string("Another program changed these files. ") +
            (document.isModified() ? "Reload them? The edits not saved are lost." : "Reload them?"),
        changed};
}

void ReloadOffer::keep() {
    kept = asked;
}

} // namespace partsprite
