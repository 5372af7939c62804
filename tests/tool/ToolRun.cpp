/*
 * Puts the built tool's path before the arguments, runs it in `folder` with a 30-second limit,
 * reads back the output that went to a file there, and splits it into lines.
 */
#include "tool/ToolRun.h"

#include "support/ChildProcess.h"

#include <chrono>
#include <sstream>

namespace partsprite::test {

ToolRun runTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    std::vector<std::string> command{PARTSPRITE_TOOL};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess::Options options;
    options.workingDirectory = folder;
    options.outputFile = folder / ".tool-output";
    ToolRun run;
    run.status = runCommand(command, options, std::chrono::seconds(30));
    run.output = readFile(options.outputFile);
    // Removed so the fixture folder holds only the files a test wrote.
    std::filesystem::remove(options.outputFile);
    std::istringstream stream(run.output);
    for (std::string line; std::getline(stream, line);) {
        run.lines.push_back(line);
    }
    return run;
}

} // namespace partsprite::test
