#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace partsprite {

/// partsprite-tool export: a texture atlas and its JSON for game engines, from data the check
/// finds no error in. A row of ToolCommands.
class ExportCommand {
public:
    static std::string help();
    /// FOLDER, the file options, --out, --scale, --padding, --sprites and --no-trim.
    static void options(CLI::App& command);
    /// Writes NAME.png and NAME.json, both or neither; 0 when written, 1 when the data has errors
    /// or does not allow the atlas, 2 when a file cannot be read or written or the command line is
    /// wrong.
    static int run(const CLI::App& command, std::ostream& out, std::ostream& err);
};

} // namespace partsprite
