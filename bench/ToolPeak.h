#pragma once

#include <optional>
#include <string>
#include <vector>

namespace partsprite::bench {

/// One run of the built tool in a process of its own.
struct ToolPeak {
    /// Its peak resident memory in KiB as the system counts it for the process, which counts the
    /// pages of the process it was forked from too: the tool's only while above `residentAtFork`.
    long peakKiB = 0;
    /// -1 when it did not exit.
    int status = -1;
    /// The resident memory of the small process that forked it (not this one), in KiB.
    long residentAtFork = 0;
};

/// Runs the built tool with `arguments`, its output and errors to /dev/null, forked from the small
/// partsprite_peak_of rather than from this process; none when it could not be started or waited for.
std::optional<ToolPeak> toolPeak(const std::vector<std::string>& arguments);

} // namespace partsprite::bench
