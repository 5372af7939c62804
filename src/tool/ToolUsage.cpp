/*
 * Writes the two-line usage message, naming the command when one is given, and returns exit status
 * 2.
 */
#include "tool/ToolUsage.h"

namespace partsprite {

int usageError(std::ostream& err, const std::string& command, const std::string& message) {
    const std::string name = command.empty() ? programName : std::string(programName) + " " + command;
    err << name << ": " << message << "\nTry '" << name << " --help' for more information.\n";
    return 2;
}

} // namespace partsprite
