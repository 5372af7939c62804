#pragma once

#include "tool/ToolCommand.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {

/// The command line of partsprite-tool: one CLI11 app with a subcommand for each command of the
/// table (ToolCommands), each with the options the command declares on it.
class ToolCommandLine {
public:
    ToolCommandLine();
    ~ToolCommandLine();
    ToolCommandLine(const ToolCommandLine&) = delete;
    ToolCommandLine& operator=(const ToolCommandLine&) = delete;

    /// Parses `arguments` (without the program name). Returns the command to run, or null when the
    /// run ends here: after a help was written to `out` (`status` 0), or after a mistake was
    /// explained in two lines on `err` (`status` 2).
    const ToolCommand* read(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                            int& status);
    /// The subcommand of `command` as `read` parsed it.
    const CLI::App& parsed(const ToolCommand& command) const;

private:
    std::unique_ptr<CLI::App> app;
};

} // namespace partsprite
