#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace partsprite {

/// partsprite-tool render: a sprite or all of them drawn into a picture, an animation written as a
/// GIF, or two folders compared. A row of ToolCommands.
class RenderCommand {
public:
    static std::string help();
    /// FOLDER, the file options, --sprite, --all, --animate, --animation, --variant, --diff, --crop and
    /// --out.
    static void options(CLI::App& command);
    /// Writes the picture; 0 when written, 1 when the data does not allow it, 2 when a file cannot
    /// be read or written or the command line is wrong (with --diff: 0 when no sprite differs, 1
    /// when one does).
    static int run(const CLI::App& command, std::ostream& out, std::ostream& err);
};

} // namespace partsprite
