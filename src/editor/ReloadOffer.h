#pragma once

#include "editor/EditorDocument.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

/// Whether to offer a reload when the window is in front again: only when a file differs from
/// what the editor opened or last saved, and once per outside change that the user chose to keep.
/// A file that changes again after that is offered again.
class ReloadOffer {
public:
    struct Question {
        std::string text;
        /// The files another program changed.
        std::vector<std::string> files;
    };

    /// The question to ask now about `document`'s files; none when no file changed, or when the
    /// user kept the files as they stand now.
    std::optional<Question> question(const EditorDocument& document);
    /// The user kept the editor's files over the changes of the last question.
    void keep();

private:
    /// Each changed file with a digest of what it holds (none when it cannot be read).
    using Seen = std::vector<std::pair<std::string, std::optional<std::size_t>>>;
    static Seen look(const std::vector<std::string>& files);

    Seen asked;
    Seen kept;
};

} // namespace partsprite
