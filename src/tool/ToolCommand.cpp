#include "tool/ToolCommand.h"

#include <CLI/CLI.hpp>

namespace partsprite {

CLI::Option* addText(CLI::App& command, const std::string& name) {
    // An option bound to no variable has no type of its own to name in the parser's messages.
    return command.add_option(name)->type_name("TEXT");
}

} // namespace partsprite
