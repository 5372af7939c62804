#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace partsprite::test {

/// Runs `work` in a forked child process and returns the text it returned. A child that throws
/// reports "the child failed: <what>"; one that has not reported within `timeout` is killed and
/// reports "the child did not report in time". For cases that change the mounts, the user or the
/// limits of the process that runs them.
std::string reportFromChild(const std::function<std::string()>& work,
                            std::chrono::seconds timeout = std::chrono::seconds(20));

/// Makes the calling process's writes in `folder` run out of room, for a child of
/// `reportFromChild`: a private 64 KiB memory file system mounted on `folder` (filled up unless
/// `leaveRoom`) where mounting is allowed, else a file size limit of `limitBytes` (none when
/// `leaveRoom`) with SIGXFSZ ignored, for every file the process and its children write, so that writes fail
/// with EFBIG instead of ending the process. `writeOldFiles` runs before the space is used up. Returns how it
/// was made ("a full 64 KiB memory file system"); throws std::runtime_error when it cannot be made.
std::string makeDiskFull(const std::filesystem::path& folder, const std::function<void()>& writeOldFiles,
                         bool leaveRoom = false, long limitBytes = 16);

/// Whether `how`, as `makeDiskFull` returned it, is a memory file system rather than a size limit.
bool isMemoryDisk(const std::string& how);

} // namespace partsprite::test
