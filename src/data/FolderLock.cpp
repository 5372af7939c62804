#include "data/FolderLock.h"

#include "data/SystemCause.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace partsprite {

namespace {

// The longest wait one may ask for: longer looks like a hang to whoever runs the change.
constexpr int mostSeconds = 3600;

// How often a held lock is tried again. flock itself could wait, but not for a bounded time
// without a timer signal, which would cut into the writes of the holder's own process.
constexpr std::chrono::milliseconds retry{20};

} // namespace

std::chrono::milliseconds FolderLock::waitBound() {
    const char* asked = std::getenv("PARTSPRITE_LOCK_WAIT");
    if (asked == nullptr) {
        return defaultWait;
    }
    int seconds = 0;
    const char* end = asked + std::strlen(asked);
    const auto [stop, error] = std::from_chars(asked, end, seconds);
    if (asked == end || error != std::errc() || stop != end || seconds < 0 || seconds > mostSeconds) {
        return defaultWait;
    }
    return std::chrono::seconds(seconds);
}

std::filesystem::path FolderLock::folderOf(const std::string& fileName) {
    const std::filesystem::path named(fileName);
    return named.has_parent_path() ? named.parent_path() : std::filesystem::path(".");
}

FolderLock::FolderLock(const std::filesystem::path& folderName, std::chrono::milliseconds wait) {
    const std::filesystem::path name = folderName.empty() ? "." : folderName;
    folder = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        // The change's own first read or write says better what is wrong with the folder.
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            unlocked = "the file system of " + name.string() + " keeps no locks (" + systemCause(errno) +
                       "), so a change made by another program at the same time could be lost";
            ::close(folder);
            folder = -1;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
            refusal = (name == "." ? std::string("the current folder") : name.string()) +
                      " is being changed by another program (partsprite-tool or " +
                      "partsprite-edit), which still held its lock after " + std::to_string(seconds) +
                      (seconds == 1 ? " second" : " seconds") +
                      "; nothing was written (PARTSPRITE_LOCK_WAIT sets the wait)";
            ::close(folder);
            folder = -1;
            return;
        }
        std::this_thread::sleep_for(retry);
    }
}

FolderLock::~FolderLock() {
    if (folder >= 0) {
        ::close(folder);
    }
}

} // namespace partsprite
