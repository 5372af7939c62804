#include "data/WholeFile.h"

#include "data/NotAPlainFile.h"
#include "data/SystemCause.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

namespace partsprite {

namespace {

// An open descriptor that closes itself.
struct Descriptor {
    int value = -1;
    ~Descriptor() {
        if (value >= 0) {
            ::close(value);
        }
    }
};

std::string tooLarge(unsigned long long size, std::size_t most) {
    return "it is too large to read: " + (size > 0 ? std::to_string(size) + " bytes" : std::string("more")) +
           ", and the most the programs read is " + std::to_string(most);
}

// Opens `fileName` for reading and looks at what it is; on success `file` is open on a regular
// file no larger than `most` and `size` is its size.
std::string open(const char* fileName, std::size_t most, Descriptor& file, std::size_t& size) {
    // Without blocking: a FIFO with no writer would block the open itself. For a regular file the
    // flag changes nothing.
    file.value = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.value < 0) {
        return errno == ENOENT ? "no such file" : systemCause(errno);
    }
    struct stat status {};
    if (::fstat(file.value, &status) != 0) {
        return systemCause(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return notAPlainFile(status.st_mode, "it is a folder, not a file");
    }
    if (static_cast<unsigned long long>(status.st_size) > most) {
        return tooLarge(static_cast<unsigned long long>(status.st_size), most);
    }
    size = static_cast<std::size_t>(status.st_size);
    return {};
}

} // namespace

WholeFile WholeFile::read(const char* fileName, std::size_t most) {
    WholeFile whole;
    Descriptor file;
    std::size_t size = 0;
    whole.error = open(fileName, most, file, size);
    if (!whole.error.empty()) {
        return whole;
    }
    try {
        // The reported size at once, then in blocks whatever lies beyond it (a file that grew, or
        // one that reports no size, as some system files do), up to the limit.
        whole.text.resize(size > 0 ? size : 1 << 16);
        std::size_t got = 0;
        // Whether anything lies past the text read so far is asked of a block of its own: a file
        // of the size it reported is then never copied into a string grown for more, which for a
        // large file would hold it twice.
        std::vector<char> more;
        for (;;) {
            const bool full = got == whole.text.size();
            if (full && got > most) {
                whole.text.clear();
                whole.error = tooLarge(0, most);
                return whole;
            }
            if (full && more.empty()) {
                more.resize(1 << 16);
            }
            const ssize_t read = full ? ::read(file.value, more.data(), more.size())
                                      : ::read(file.value, whole.text.data() + got, whole.text.size() - got);
            if (read < 0 && errno == EINTR) {
                continue;
            }
            if (full && read > 0) {
                whole.text.append(more.data(), static_cast<std::size_t>(read));
            }
            if (read < 0) {
                // A read that fails is an error, not the end of the file: the rest was never seen.
                whole.text.clear();
                whole.error = systemCause(errno);
                return whole;
            }
            if (read == 0) {
                break;
            }
            got += static_cast<std::size_t>(read);
        }
        if (got > most) {
            whole.text.clear();
            whole.error = tooLarge(got, most);
            return whole;
        }
        whole.text.resize(got);
    } catch (const std::bad_alloc&) {
        whole.text.clear();
        whole.text.shrink_to_fit();
        whole.error = "not enough memory to read it";
    }
    return whole;
}

std::string WholeFile::problem(const char* fileName, std::size_t most) {
    Descriptor file;
    std::size_t size = 0;
    return open(fileName, most, file, size);
}

} // namespace partsprite
