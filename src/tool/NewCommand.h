#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace partsprite {

/// partsprite-tool new: a data folder made, with a background and empty lists. A row of
/// ToolCommands.
class NewCommand {
public:
    static std::string help();
    /// FOLDER and --background.
    static void options(CLI::App& command);
    /// Makes the folder; 0 when made, 1 when refused (the folder is not empty, the picture does not
    /// serve), 2 when a file cannot be read or written or the command line is wrong.
    static int run(const CLI::App& command, std::ostream& out, std::ostream& err);
};

} // namespace partsprite
