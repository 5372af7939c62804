#pragma once

#include <string>

namespace partsprite {

/// Why the program could not read `path` as a file: "no such file", "it is a folder" or the
/// system's reason; empty when it can be opened for reading.
std::string unreadableReason(const std::string& path);

} // namespace partsprite
