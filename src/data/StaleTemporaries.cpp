#include "data/StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>

namespace partsprite {

namespace {

constexpr std::size_t digitCount = 16;
constexpr std::string_view stagedEnd = ".part";
constexpr std::string_view keptEnd = ".old";

// The longest piece of the target's name kept in the temporary name, so that a long but valid
// name does not give one too long for the folder.
constexpr std::size_t mostNameKept = 100;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Removes `name` in the folder open at `folder` when it is stale. The file is opened, locked and
// looked at through one descriptor, and removed only when the name still leads to that very file,
// so that a file put at the name meanwhile is never the one removed.
bool removeWhenStale(int folder, const char* name) {
    const int file = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    if (::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(file, LOCK_EX | LOCK_NB) == 0 &&
        std::time(nullptr) - opened.st_mtim.tv_sec > StaleTemporaries::staleAfter.count() &&
        ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        removed = ::unlinkat(folder, name, 0) == 0;
    }
    ::close(file);
    return removed;
}

} // namespace

std::optional<std::string> StaleTemporaries::freshName(const std::string& targetName, Kind kind) {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
        return std::nullopt;
    }
    char digits[digitCount + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(bits));
    std::string name = ".";
    name += targetName.substr(0, mostNameKept);
    name += '.';
    name += digits;
    name += kind == Kind::staged ? stagedEnd : keptEnd;
    return name;
}

bool StaleTemporaries::isOurs(std::string_view name) {
    std::string_view rest = name;
    if (rest.ends_with(stagedEnd)) {
        rest.remove_suffix(stagedEnd.size());
    } else if (rest.ends_with(keptEnd)) {
        rest.remove_suffix(keptEnd.size());
    } else {
        return false;
    }
    // "." + at least one character of the target + "." + the digits.
    if (rest.size() < 3 + digitCount || rest.front() != '.') {
        return false;
    }
    const std::string_view digits = rest.substr(rest.size() - digitCount);
    for (const char c : digits) {
        if (!isHexDigit(c)) {
            return false;
        }
    }
    return rest[rest.size() - digitCount - 1] == '.';
}

bool StaleTemporaries::claim(int descriptor) {
    // A sweep holds its exclusive lock only while it looks at the file, so a claim that meets one
    // is tried again; never waited for without a bound, as anyone who can read the file can lock it.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int StaleTemporaries::sweep(const std::filesystem::path& folder) {
    static std::mutex guard;
    static std::set<std::filesystem::path> swept;
    std::error_code failure;
    std::filesystem::path key = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, failure);
    if (failure) {
        key = folder;
    }
    {
        const std::lock_guard<std::mutex> hold(guard);
        if (!swept.insert(key).second) {
            return 0;
        }
    }
    return sweepAgain(folder);
}

int StaleTemporaries::sweepAgain(const std::filesystem::path& folder) {
    const std::filesystem::path listed = folder.empty() ? "." : folder;
    DIR* directory = ::opendir(listed.c_str());
    if (directory == nullptr) {
        return 0;
    }
    // A folder of hostile size is still listed to its end, but only names of our form are opened.
    int removed = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (isOurs(entry->d_name) && removeWhenStale(::dirfd(directory), entry->d_name)) {
            ++removed;
        }
    }
    ::closedir(directory);
    return removed;
}

} // namespace partsprite
