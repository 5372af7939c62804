#pragma once

#include "tool/ToolRequest.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {

/// The command line of partsprite-tool, read with CLI11: `check` and `render`, their options and
/// their help texts.
class ToolCommandLine {
public:
    /// Reads `arguments` (without the program name). Returns the request, or nothing when the
    /// run ends here: after the help was written to `out` (`status` 0), or after a mistake was
    /// explained in two lines on `err` (`status` 2).
    static std::optional<ToolRequest> read(const std::vector<std::string>& arguments, std::ostream& out,
                                           std::ostream& err, int& status);
};

} // namespace partsprite
