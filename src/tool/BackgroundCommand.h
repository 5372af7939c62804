#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace partsprite {

/// partsprite-tool background: a picture put in place of entry 0 of data.dat, every other entry
/// kept as stored. A row of ToolCommands.
class BackgroundCommand {
public:
    static std::string help();
    /// FOLDER and PICTURE.
    static void options(CLI::App& command);
    /// Replaces the background; 0 when done, 1 when refused with a reason (nothing written), 2 when a file
    /// cannot be read or written or the command line is wrong.
    static int run(const CLI::App& command, std::ostream& out, std::ostream& err);
};

} // namespace partsprite
