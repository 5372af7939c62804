#include "tool/Tool.h"

#include "tool/SheetCommands.h"
#include "tool/ToolCommandLine.h"

#include <optional>

namespace partsprite {

int Tool::run(const std::vector<std::string>& arguments) {
    if (!arguments.empty() && SheetCommands::handles(arguments[0])) {
        return SheetCommands(out, err).run(arguments);
    }
    int status = 0;
    const std::optional<ToolRequest> request = ToolCommandLine::read(arguments, out, err, status);
    if (!request) {
        return status;
    }
    if (request->command == ToolRequest::Command::check) {
        return check(*request);
    }
    if (request->command == ToolRequest::Command::exportAtlas) {
        return exportAtlas(*request);
    }
    if (request->diff) {
        return diff(*request);
    }
    if (request->animation) {
        return renderAnimation(*request);
    }
    return request->animate ? animate(*request) : render(*request);
}

} // namespace partsprite
