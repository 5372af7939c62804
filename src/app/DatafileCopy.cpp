#include "app/DatafileCopy.h"

#include "data/SystemCause.h"
#include "data/WholeFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace partsprite {

namespace {

bool writeAll(int descriptor, const std::string& bytes) {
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
    // Read as the text files are: a pipe, a device or an endless file in the datafile's place
    // must not hold the program, and is named for what it is.
    WholeFile whole = WholeFile::read(fileName.c_str());
    if (!whole.error.empty()) {
        error = whole.error;
        return;
    }
    contents = std::move(whole.text);
    // A file in memory, sealed once written: the library's reader opens it by name (it reads only
    // from names), and nothing, not even this process, can change it after that.
    copy = memfd_create("data.dat", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0 || !writeAll(copy, contents) ||
        fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        error = "cannot keep a copy of it in memory: " + systemCause(errno);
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
