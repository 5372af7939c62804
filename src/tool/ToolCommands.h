#pragma once

#include "tool/ToolCommand.h"

#include <span>
#include <string>

namespace partsprite {

/// partsprite-tool's table of commands: every command the tool runs is one row of it, and the
/// tool's help lists them from it.
class ToolCommands {
public:
    /// Every command, in the order the help lists them.
    static std::span<const ToolCommand> all();
    /// The command named `name`, or null when none is.
    static const ToolCommand* find(const std::string& name);
    /// The names for a message: "check, render, ... or background".
    static std::string names();
    /// What `partsprite-tool --help` writes, its list of commands made from the table.
    static std::string help();
};

} // namespace partsprite
