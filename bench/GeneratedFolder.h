#pragma once

#include "folder/DataFiles.h"
#include "support/FixtureFolder.h"

#include <cstdint>
#include <string>

namespace partsprite::bench {

/// A scratch data folder of a generated catalogue of `parts` parts and sprite list of `sprites`
/// sprites of ten parts beside the bundled datafile: a folder without a finding, so that what is
/// timed on it is reading and reviewing alone. Removed with the object.
class GeneratedFolder {
public:
    GeneratedFolder(int parts, int sprites);

    const DataFiles& getFiles() const { return files; }
    /// The folder's path, as a user names it on a command line.
    std::string path() const { return folder.root().string(); }
    /// The three files' size together, in bytes.
    std::uintmax_t bytes() const { return totalBytes; }

private:
    test::FixtureFolder folder;
    DataFiles files;
    std::uintmax_t totalBytes = 0;
};

} // namespace partsprite::bench
