/*
 * Runs test work in a forked child that sends back a string through a pipe, and sets up writes
 * that run out of room. makeDiskFull changes the calling process's mount namespace or file size
 * limit, so it belongs in such a child.
 */
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace partsprite::test {

std::string reportFromChild(const std::function<std::string()>& work, std::chrono::seconds timeout) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "the child failed: no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return "the child failed: no fork";
    }
    // Each side closes the pipe end it does not use. That leaves the child's write end as the only
    // one, so the parent's read returns 0 once the child exits.
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string report;
        try {
            report = work();
        } catch (const std::exception& error) {
            report = std::string("the child failed: ") + error.what();
        }
        std::size_t written = 0;
        // Loops because a pipe write may take only part of a long report; a failed write leaves
        // the report cut short.
        while (written < report.size()) {
            const ssize_t got = ::write(pipeEnds[1], report.data() + written, report.size() - written);
            if (got <= 0) {
                break;
            }
            written += static_cast<std::size_t>(got);
        }
        // No destructors or gtest's own exit handlers in the copy of the test process.
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        // Polling in 100 ms steps lets the loop check the deadline even while the child writes
        // nothing.
        if (::poll(&wait, 1, 100) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        // A read of 0 is end of file, meaning the report is complete.
        if (got <= 0) {
            ended = true;
        } else {
            report.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(pipeEnds[0]);
    if (!ended) {
        ::kill(child, SIGKILL);
    }
    // The child is reaped whether it was killed or finished; its exit status is not used.
    int status = 0;
    ::waitpid(child, &status, 0);
    return ended ? report : "the child did not report in time";
}

namespace {

// Fills the file system that holds `folder` until a write fails for want of space.
bool fill(const std::filesystem::path& folder) {
    const int file = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) {
        return false;
    }
    const std::string block(4096, 'f');
    bool full = false;
    // At most 100000 blocks of 4096 bytes, about 390 MiB. A failure other than ENOSPC, or no
    // failure at all, leaves full false.
    for (int i = 0; i < 100000 && !full; ++i) {
        if (::write(file, block.data(), block.size()) < 0) {
            full = errno == ENOSPC;
            break;
        }
    }
    // The last bytes a block would not hold.
    while (full && ::write(file, "f", 1) == 1) {
    }
    ::close(file);
    return full;
}

} // namespace

std::string makeDiskFull(const std::filesystem::path& folder, const std::function<void()>& writeOldFiles,
                         bool leaveRoom, long limitBytes) {
    // Making / recursively private in the new mount namespace keeps the tmpfs mount away from the
    // host's mounts.
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("partsprite-test", folder.c_str(), "tmpfs", 0, "size=64k") == 0) {
        writeOldFiles();
        if (!leaveRoom && !fill(folder)) {
            throw std::runtime_error("cannot fill the memory file system");
        }
        return leaveRoom ? "a 64 KiB memory file system" : "a full 64 KiB memory file system";
    }
    // Old files are written before the limit is set, which would otherwise cut them too.
    writeOldFiles();
    if (!leaveRoom) {
        std::signal(SIGXFSZ, SIG_IGN);
        const auto bytes = static_cast<rlim_t>(limitBytes);
        // Soft and hard limits are both limitBytes. With the default 16, a write that would pass
        // byte 16 writes only what fits, and the next write fails with EFBIG.
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            throw std::runtime_error(std::string("cannot limit the file size: ") + std::strerror(errno));
        }
    }
    return leaveRoom ? "no file size limit" : "a file size limit of " + std::to_string(limitBytes) + " bytes";
}

bool isMemoryDisk(const std::string& how) {
    return how.find("memory") != std::string::npos;
}

} // namespace partsprite::test
