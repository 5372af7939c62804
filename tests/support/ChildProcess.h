#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace partsprite::test {

/// A program started by a test. The destructor kills and reaps it if it still runs, so no test
/// leaves a process behind whatever way it ends.
class ChildProcess {
public:
    struct Options {
        std::filesystem::path workingDirectory = ".";
        /// Variables set (or, with an empty optional, removed) on top of the test's environment.
        std::map<std::string, std::optional<std::string>> environment;
        /// Where standard output and standard error go; /dev/null when empty.
        std::filesystem::path outputFile;
        /// Extra descriptor that the child gets as fd 3 (-1 for none).
        int descriptor3 = -1;
    };

    /// Starts `arguments[0]` (searched on PATH) with the rest as its arguments. Throws
    /// std::runtime_error when it cannot be started.
    ChildProcess(const std::vector<std::string>& arguments, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Waits at most `timeout` for the process to end. Returns its exit status (128 + signal when
    /// a signal ended it), or nothing when it still runs.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);

    /// Sends `signal`, then waits up to 2 s and kills it for good if it has not ended.
    void stop(int signal);

    pid_t pid() const { return processId; }

private:
    pid_t processId = -1;
    std::optional<int> status;
};

/// Runs a command to its end, bounded by `timeout`; returns its exit status, or -1 on time-out.
int runCommand(const std::vector<std::string>& arguments, const ChildProcess::Options& options,
               std::chrono::milliseconds timeout);

/// The whole content of a text file, or an empty string when it cannot be read.
std::string readFile(const std::filesystem::path& file);

} // namespace partsprite::test
