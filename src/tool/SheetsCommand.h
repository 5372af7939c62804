#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace partsprite {

/// partsprite-tool sheets: the entries of data.dat listed, or its sheets added, replaced or removed
/// from picture files, every other entry kept as stored. A row of ToolCommands.
class SheetsCommand {
public:
    static std::string help();
    /// FOLDER, and the subcommands add, replace and remove with their arguments.
    static void options(CLI::App& command);
    /// Lists or changes; 0 when done, 1 when refused with a reason (nothing written), 2 when a file
    /// cannot be read or written or the command line is wrong.
    static int run(const CLI::App& command, std::ostream& out, std::ostream& err);
};

} // namespace partsprite
