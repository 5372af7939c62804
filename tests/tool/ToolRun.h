#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace partsprite::test {

/// What one run of the built partsprite-tool gave.
struct ToolRun {
    int status = -1;
    /// Standard output and standard error together, line by line.
    std::vector<std::string> lines;
    std::string output;
};

/// Runs partsprite-tool with `arguments` in `folder`, bounded in time (a hang fails the test
/// with status -1 instead of blocking it).
ToolRun runTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

} // namespace partsprite::test
