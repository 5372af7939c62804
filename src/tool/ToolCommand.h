#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace partsprite {

/// One row of partsprite-tool's table of commands (ToolCommands): the name the command line gives,
/// what the tool's help says of it, and the two halves of the command, declared on its subcommand
/// of the tool's one CLI11 app before the parse and run on what the parse found.
struct ToolCommand {
    const char* name = "";
    /// What follows the name in the tool's list of commands ("[FOLDER]"), empty for nothing.
    const char* arguments = "";
    /// What the command does, in a sentence of the tool's list of commands (wrapped there).
    const char* summary = "";
    /// The text `partsprite-tool NAME --help` writes.
    std::string (*help)() = nullptr;
    /// Declares the command's arguments and options on `command`.
    void (*options)(CLI::App& command) = nullptr;
    /// Runs the command on what the parse put into `command`: results to `out`, errors to `err`.
    /// Returns the exit status (0 done, 1 refused by the data, 2 a file or the command line failed).
    int (*run)(const CLI::App& command, std::ostream& out, std::ostream& err) = nullptr;
};

/// Declares the option or argument `name` of `command`, taking text ("--out: 1 required TEXT
/// missing" when its value is left out); its value is read after the parse with `as<std::string>()`.
CLI::Option* addText(CLI::App& command, const std::string& name);

} // namespace partsprite
