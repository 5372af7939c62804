#pragma once

#include <string>

namespace partsprite {

/// Makes a new data folder: a data.dat whose entry 0 is a background and an empty charparts.txt
/// and sprits.txt, as `partsprite-tool new` and the editor make it.
class DataFolderMaker {
public:
    /// Whether `folder` is one a data folder may be made in: missing, or an empty folder.
    static bool isFree(const std::string& folder);

    /// Makes `folder` (which must be free) with the picture file `background` (at least 640x480)
    /// or, when it is empty, a plain 640x480 background. Returns 0 when made, 1 when refused
    /// (nothing written; `error` says why), 2 when a file cannot be read or written (the folder,
    /// if made here, is removed again).
    static int make(const std::string& folder, const std::string& background, std::string& error);
};

} // namespace partsprite
