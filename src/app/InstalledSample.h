#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The folders where an installed copy of the program at `executable` may keep its sample data
/// (data.dat, charparts.txt, sprits.txt), in the order to search them: the one beside the
/// program's own install tree, then the one fixed when the build was configured.
std::vector<std::filesystem::path> sampleFolderCandidates(const std::filesystem::path& executable);

/// The first of `candidates` that holds a regular file data.dat, or nothing.
std::optional<std::filesystem::path> firstSampleFolder(const std::vector<std::filesystem::path>& candidates);

/// The installed sample folder of the running program, or nothing when no sample is installed.
std::optional<std::filesystem::path> installedSampleFolder();

/// What the program's message for a missing data.dat adds when a sample is installed:
/// "; the installed sample is in FOLDER: start partsprite from that folder", else "".
std::string installedSampleHint();

} // namespace partsprite
