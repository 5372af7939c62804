#pragma once

#include <optional>
#include <string>
#include <vector>

namespace partsprite::bench {

/// This process's resident memory now, in KiB.
long residentKiB();

/// One run of the built tool in a process of its own.
struct ToolPeak {
    /// Its peak resident memory in KiB as the system counts it for the process. The forked copy of
    /// this process is counted into it as well, so it is the tool's only while above `residentAtFork`.
    long peakKiB = 0;
    /// -1 when it did not exit.
    int status = -1;
    /// This process's resident memory at the fork, in KiB.
    long residentAtFork = 0;
};

/// Runs the built tool with `arguments`, its output and errors to /dev/null; none when it could
/// not be started or waited for. What this process freed goes back to the system first, so that
/// its forked copy counts only what it still holds.
std::optional<ToolPeak> toolPeak(const std::vector<std::string>& arguments);

} // namespace partsprite::bench
