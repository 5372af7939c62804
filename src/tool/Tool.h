#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace partsprite {

/// partsprite-tool: the commands of its table (ToolCommands) run from a command line, such as
/// `check`, `render` and `export`.
/// Expects the library started (without a display, colour depth 24, PNG registered) and the
/// program's pause turned off; writes results to `out` and errors to `err`.
class Tool {
public:
    Tool(std::ostream& output, std::ostream& errors) : out(output), err(errors) {}

    /// Runs the command in `arguments` (without the program name). Returns the exit status:
    /// 0 when all went well, 1 when the data has errors (or, for render, does not allow the
    /// picture asked for), 2 when a file cannot be read or written or the command line is wrong.
    int run(const std::vector<std::string>& arguments);

private:
    std::ostream& out;
    std::ostream& err;
};

} // namespace partsprite
