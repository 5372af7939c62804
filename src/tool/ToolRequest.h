#pragma once

#include "folder/DataFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

/// What one command line asks partsprite-tool to do, as `ToolCommandLine` reads it.
struct ToolRequest {
    enum class Command { check, render, exportAtlas };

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
    /// render --out FILE; export --out NAME.png.
    std::string out;
    /// export --scale, --padding, --no-trim and --sprites IDS (none: every sprite).
    int scale = 2;
    int padding = 0;
    bool trim = true;
    std::optional<std::vector<std::int32_t>> spriteIds;
};

} // namespace partsprite
