/*
 * Writes a text to a new temporary file beside its target and lets the caller rename it into
 * place. The constructor does all the writing: it creates the file, writes in a loop, syncs,
 * checks the size with fstat and closes, and on any failure deletes the file, leaving only the
 * reason in error. placeAt renames the file, and the destructor deletes any file that was not
 * placed.
 */
#include "editor/StagedText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

namespace partsprite {

namespace {

std::string reason(int code) {
    return std::error_code(code, std::generic_category()).message();
}

} // namespace

StagedText::StagedText(const std::filesystem::path& folder, const std::string& stem,
                       const std::string& text) {
    // mkstemp: a fresh name of six random characters, created with O_EXCL, so a file or link
    // planted at any name is never opened.
    std::string pattern =
        ((folder.empty() ? std::filesystem::path(".") : folder) / ("." + stem + ".XXXXXX")).string();
    // mkstemp rewrites the six X characters in place, so it needs a writable, terminated copy of
    // the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = reason(errno);
        return;
    }
    file = name.data();
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t step = ::write(fd, text.data() + written, text.size() - written);
        // A write interrupted by a signal is tried again.
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            // A write that returns 0 makes no progress; it counts as a full disk so the loop
            // cannot spin forever.
            error = reason(step < 0 ? errno : ENOSPC);
            break;
        }
        written += static_cast<std::size_t>(step);
    }
    struct stat status {};
    if (error.empty() && ::fsync(fd) != 0) {
        error = reason(errno);
    }
    if (error.empty() &&
        (::fstat(fd, &status) != 0 || static_cast<std::size_t>(status.st_size) != text.size())) {
        error = "the file written is not whole";
    }
    // close is called in every case, but its error only counts when nothing failed before it.
    if (::close(fd) != 0 && error.empty()) {
        error = reason(errno);
    }
    if (!error.empty()) {
        ::unlink(file.c_str());
        file.clear();
    }
}

StagedText::StagedText(StagedText&& other) noexcept
    : file(std::move(other.file)), error(std::move(other.error)), placed(other.placed) {
    // The moved-from object's path is cleared so that its destructor does not delete the file this
    // one now owns.
    other.file.clear();
}

StagedText::~StagedText() {
    if (!placed && !file.empty()) {
        ::unlink(file.c_str());
    }
}

bool StagedText::placeAt(const std::filesystem::path& target, int (*rename)(const char*, const char*)) {
    // On failure placed stays false, so the destructor still removes the staged file.
    if (rename(file.c_str(), target.c_str()) != 0) {
        error = reason(errno);
        return false;
    }
    placed = true;
    return true;
}

} // namespace partsprite
