#pragma once

#include <string>
#include <vector>

namespace partsprite {

/// Replaces several files as one change: afterwards every file holds its new text, or every file
/// is as it was. Each is followed through its links to the file it leads to (the links stay) and
/// keeps that file's permission bits.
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

    /// Writes `files`; empty on success, otherwise the reason with every file as it was and no
    /// file left behind. Every target is checked and every text staged before the first rename;
    /// a rename that fails still puts the files replaced before it back, from hard links of the
    /// old files kept until every rename is done.
    static std::string write(const std::vector<File>& files, BeforeReplace beforeReplace = &replaceAnyway);
};

} // namespace partsprite
