#include "data/SaveTarget.h"

#include <system_error>

namespace partsprite {

namespace {

// The most links followed, as the system's own limit for path lookups is about as many.
constexpr int maxLinks = 40;

} // namespace

std::optional<std::filesystem::path> SaveTarget::resolve(const std::string& fileName) {
    std::filesystem::path current(fileName);
    for (int hop = 0; hop <= maxLinks; ++hop) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(current, error);
        if (status.type() != std::filesystem::file_type::symlink) {
            // A link's chain must end at an existing file; a plain name may be a new file.
            if (hop > 0 && status.type() == std::filesystem::file_type::not_found) {
                return std::nullopt;
            }
            return current;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) {
            return std::nullopt;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return std::nullopt;
}

bool SaveTarget::keepPermissions(const std::filesystem::path& replaced,
                                 const std::filesystem::path& written) {
    std::error_code error;
    const std::filesystem::file_status old = std::filesystem::status(replaced, error);
    if (error || !std::filesystem::exists(old)) {
        return true;
    }
    std::filesystem::permissions(written, old.permissions() & std::filesystem::perms::mask,
                                 std::filesystem::perm_options::replace, error);
    return !error;
}

} // namespace partsprite
