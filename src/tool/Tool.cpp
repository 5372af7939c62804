/*
 * Hands the arguments to the command line; once a command is chosen it runs on its parsed
 * subcommand, otherwise read's status is returned.
 */
#include "tool/Tool.h"

#include "tool/ToolCommand.h"
#include "tool/ToolCommandLine.h"

namespace partsprite {

int Tool::run(const std::vector<std::string>& arguments) {
    ToolCommandLine commandLine;
    int status = 0;
    const ToolCommand* command = commandLine.read(arguments, out, err, status);
    return command == nullptr ? status : command->run(commandLine.parsed(*command), out, err);
}

} // namespace partsprite
