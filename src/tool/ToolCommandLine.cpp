#include "tool/ToolCommandLine.h"

#include "tool/ToolCommands.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>

namespace partsprite {

namespace {

bool isHelp(const std::string& argument) {
    return argument == "-h" || argument == "--help";
}

// The command of the table that the parse chose, or null for none.
const ToolCommand* chosen(const CLI::App& app) {
    const auto subcommands = app.get_subcommands();
    return subcommands.empty() ? nullptr : ToolCommands::find(subcommands.front()->get_name());
}

} // namespace

ToolCommandLine::ToolCommandLine() : app(std::make_unique<CLI::App>("", programName)) {
    // One command a run: a later command's name is an argument of the first.
    app->require_subcommand(0, 1);
    for (const ToolCommand& command : ToolCommands::all()) {
        command.options(*app->add_subcommand(command.name));
    }
}

ToolCommandLine::~ToolCommandLine() = default;

const ToolCommand* ToolCommandLine::read(const std::vector<std::string>& arguments, std::ostream& out,
                                         std::ostream& err, int& status) {
    status = 0;
    if (arguments.empty()) {
        status = usageError(err, "", "a command is needed: " + ToolCommands::names());
        return nullptr;
    }
    // Told in the tool's words: the parser would call it an argument it did not expect.
    if (ToolCommands::find(arguments[0]) == nullptr && !isHelp(arguments[0])) {
        status = usageError(err, "", "unknown command '" + arguments[0] + "'");
        return nullptr;
    }
    // The library's parser takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The help of the command it follows: the tool's before a command, the command's after it,
        // also after one of its own subcommands (sheets add --help).
        const ToolCommand* command = chosen(*app);
        out << (command == nullptr || app->get_help_ptr()->count() > 0 ? ToolCommands::help()
                                                                       : command->help());
        return nullptr;
    } catch (const CLI::ParseError& error) {
        const ToolCommand* command = chosen(*app);
        status = usageError(err, command == nullptr ? "" : command->name, error.what());
        return nullptr;
    }
    return chosen(*app);
}

const CLI::App& ToolCommandLine::parsed(const ToolCommand& command) const {
    return *app->get_subcommand(command.name);
}

} // namespace partsprite
