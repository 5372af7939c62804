#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace partsprite {

/// partsprite-tool check: the findings of the data check, as lines or as JSON. A row of
/// ToolCommands.
class CheckCommand {
public:
    static std::string help();
    /// FOLDER, the file options and --format.
    static void options(CLI::App& command);
    /// Writes the findings to `out` as each is sure of its place; 0 without errors, 1 with, 2 when a
    /// file cannot be read or the command line is wrong.
    static int run(const CLI::App& command, std::ostream& out, std::ostream& err);
};

} // namespace partsprite
