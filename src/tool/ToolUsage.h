#pragma once

#include <ostream>
#include <string>

namespace partsprite {

/// The name every message of partsprite-tool starts with.
inline constexpr const char* programName = "partsprite-tool";

/// Explains a mistake on the command line in two lines on `err`, "partsprite-tool COMMAND: message"
/// and where the help is (the tool's own when `command` is empty). Returns 2, the exit status of a
/// wrong command line.
int usageError(std::ostream& err, const std::string& command, const std::string& message);

} // namespace partsprite
