#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace partsprite {

/// Where a save really writes. Authors keep the data files under version control and link them
/// into a game's folder, so a save follows symbolic links to the file at the end of the chain and
/// replaces that file, leaving the links as they are; the new file keeps the old one's permission
/// bits instead of taking the defaults.
struct SaveTarget {
    /// The file that a save of `fileName` replaces: `fileName` itself when it is no link (whether
    /// or not it exists), else the file its chain of links ends at. None for a link whose chain
    /// ends at nothing (a dangling link, which a save must not turn into a file) or loops.
    static std::optional<std::filesystem::path> resolve(const std::string& fileName);

    /// Gives `written` the permission bits of `replaced` when that exists. False when they cannot
    /// be set.
    static bool keepPermissions(const std::filesystem::path& replaced, const std::filesystem::path& written);
};

} // namespace partsprite
