#include "support/PackedDatafile.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>

namespace partsprite::test {

std::string packDatafile(const FixtureFolder& folder, const std::string& name, const char* type,
                         const std::vector<std::string>& files, const std::vector<std::string>& options) {
    // -n0 keeps the objects in the order they are added, so entry 0 is the first file given.
    std::vector<std::string> command{"dat", "-n0", "-bpp", "24", "-t", type};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back("-a");
    command.push_back(folder.path(name));
    for (const std::string& file : files) {
        command.push_back(folder.path(file));
    }
    ChildProcess::Options run;
    run.workingDirectory = folder.root();
    EXPECT_EQ(runCommand(command, run, std::chrono::seconds(20)), 0) << name;
    return folder.path(name);
}

} // namespace partsprite::test
