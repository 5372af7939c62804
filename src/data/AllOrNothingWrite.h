#pragma once

#include "data/StagedFile.h"

#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// Replaces several files as one change: afterwards every file holds its new text, or every file
/// is as it was. Each is followed through its links to the file it leads to (the links stay) and
/// keeps that file's permission bits. A file comes as its text, or already staged by a caller
/// that had to check what it wrote (read it back, say), so that no file is written twice.
class AllOrNothingWrite {
public:
    struct File {
        /// As the user named it, and as messages name it.
        std::string name;
        std::string text;
    };
    /// Runs just before the staged file `from` replaces `to`; a result other than 0, with errno
    /// set, stands for a replacement that fails, so that tests can make any of them fail.
    using BeforeReplace = int (*)(const char* from, const char* to);
    static int replaceAnyway(const char*, const char*) { return 0; }

    /// Adds `file`, staged by `commit` once every target is checked. Files are put in place in
    /// the order they were added.
    void add(File file);
    /// Adds `staged`, the new content of the file the user named `name`, to be put in place as it
    /// is; `commit` refuses it when one of its steps failed, and finishes it when need be.
    void add(std::string name, StagedFile staged);
    /// Puts every file added in place; empty on success, otherwise the reason with every file as
    /// it was and no file left behind. Every target is checked and every text staged before the
    /// first rename; a rename that fails still puts the files replaced before it back, from hard
    /// links of the old files kept until every rename is done. Once only: the files are gone after.
    std::string commit(BeforeReplace beforeReplace = &replaceAnyway);

    /// Writes `files` at once, as `add` for each and `commit` do.
    static std::string write(const std::vector<File>& files, BeforeReplace beforeReplace = &replaceAnyway);

private:
    struct Entry {
        std::string name;
        std::string text;
        /// Staged by the caller; none for a file given as its text.
        std::optional<StagedFile> staged;
    };
    std::vector<Entry> entries;
};

} // namespace partsprite
