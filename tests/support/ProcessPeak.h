#pragma once

#include <optional>
#include <string>
#include <vector>

namespace partsprite::test {

/// One run of a program in a process of its own, as partsprite_peak_of reports it.
struct ProcessPeak {
    /// Its peak resident memory in KiB as the system counts it for the process, which counts the
    /// pages of the process it was forked from too: the program's only while above `residentAtFork`.
    long peakKiB = 0;
    /// -1 when it did not exit.
    int status = -1;
    /// The resident memory of the small process that forked it (not the caller), in KiB.
    long residentAtFork = 0;
};

/// Runs `program` with `arguments` in the working directory, its output and errors to /dev/null,
/// forked from the small program `peakOf` (partsprite_peak_of) rather than from the caller, whose
/// own pages would count into the peak; none when it could not be started or waited for.
std::optional<ProcessPeak> processPeak(const std::string& peakOf, const std::string& program,
                                       const std::vector<std::string>& arguments);

} // namespace partsprite::test
