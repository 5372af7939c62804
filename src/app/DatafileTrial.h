#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace partsprite {

class DatafileCopy;

/// A datafile read by the library in a child process before the caller trusts it, begun at once
/// and answered when asked, so that the caller can do other work while the child reads. The
/// library's reader trusts what it reads: most truncated or damaged files make it crash or
/// corrupt its heap, and a file cut short late loads with zeros for what is missing, so the child
/// dies in the caller's place. Not copyable; ending it before its answer ends the child.
class DatafileTrial {
public:
    /// The child is forked from here on `copy` (which must outlive this), unless `copy` was not
    /// read. It has 10 s from now.
    explicit DatafileTrial(const DatafileCopy& copy);
    DatafileTrial(const DatafileTrial&) = delete;
    DatafileTrial& operator=(const DatafileTrial&) = delete;
    ~DatafileTrial();

    /// Waits for the child (at most until its 10 s are over) and says why the file cannot be used,
    /// or nothing when the child read it whole, or when no child could be had (the load itself
    /// then tells). Asked again, gives the same answer without waiting.
    std::string damage();

private:
    pid_t child = -1;
    int report = -1;
    std::chrono::steady_clock::time_point deadline;
    std::optional<std::string> answer;
};

} // namespace partsprite
