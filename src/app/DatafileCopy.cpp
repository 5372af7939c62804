#include "app/DatafileCopy.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace partsprite {

namespace {

constexpr std::size_t readPiece = 64 * 1024;

std::string systemReason() {
    return std::strerror(errno);
}

// Reads the whole of `descriptor`; false with errno set when a read fails.
bool readAll(int descriptor, std::vector<unsigned char>& into) {
    for (;;) {
        const std::size_t at = into.size();
        into.resize(at + readPiece);
        const ssize_t got = read(descriptor, into.data() + at, readPiece);
        if (got < 0 && errno == EINTR) {
            into.resize(at);
            continue;
        }
        into.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got <= 0) {
            return got == 0;
        }
    }
}

bool writeAll(int descriptor, const std::vector<unsigned char>& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t put = write(descriptor, bytes.data() + at, bytes.size() - at);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        at += static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

DatafileCopy::DatafileCopy(std::string name) : fileName(std::move(name)) {
    // Not blocking: a pipe in the datafile's place must not hold the program in open().
    const int source = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) {
        error = systemReason();
        return;
    }
    struct stat status {};
    if (fstat(source, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = S_ISREG(status.st_mode) ? systemReason() : "it is not a regular file";
        close(source);
        return;
    }
    const bool read = readAll(source, contents);
    const std::string readReason = read ? std::string() : systemReason();
    close(source);
    if (!read) {
        error = readReason;
        return;
    }
    // A file in memory, sealed once written: the library's reader opens it by name (it reads only
    // from names), and nothing, not even this process, can change it after that.
    copy = memfd_create("data.dat", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0 || !writeAll(copy, contents) ||
        fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        error = "cannot keep a copy of it in memory: " + systemReason();
        return;
    }
    copyName = "/proc/self/fd/" + std::to_string(copy);
}

DatafileCopy::~DatafileCopy() {
    if (copy >= 0) {
        close(copy);
    }
}

} // namespace partsprite
