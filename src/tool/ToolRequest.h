#pragma once

#include "tool/DataFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace partsprite {

/// What one command line asks partsprite-tool to do, as `ToolCommandLine` reads it.
struct ToolRequest {
    enum class Command { check, render };

    Command command = Command::check;
    /// The files, from FOLDER and --parts, --sprites, --data and --animations.
    DataFiles files;
    /// check --format json.
    bool json = false;
    /// render --sprite ID; none with --all or --diff.
    std::optional<std::int32_t> sprite;
    bool all = false;
    bool crop = false;
    bool animate = false;
    /// render --animation NAME: the animation of animations.txt written as a GIF.
    std::optional<std::string> animation;
    /// render --diff OLD NEW: the folders compared.
    std::optional<std::pair<std::string, std::string>> diff;
    /// render --out FILE.
    std::string out;
};

} // namespace partsprite
