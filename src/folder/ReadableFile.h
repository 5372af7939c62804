#pragma once

#include <string>

namespace partsprite {

/// Why the program could not read `path` as a file: "no such file", "it is a folder, not a file",
/// "it is a pipe, not a file", "it is too large to read: ..." or the system's reason, judged
/// by opening it without blocking; empty when it can be opened for reading.
std::string unreadableReason(const std::string& path);

/// As `unreadableReason`, for a text file, which is read whole to find a read that fails midway
/// ("an input/output error"); empty when all of it can be read.
std::string unreadableTextReason(const std::string& path);

} // namespace partsprite
