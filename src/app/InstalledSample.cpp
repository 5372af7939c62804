#include "app/InstalledSample.h"

#include <system_error>

// Set by the build for this file alone: the sample folder relative to the folder of the installed
// programs, and the same folder as an absolute path under the configured prefix.
#ifndef PARTSPRITE_SAMPLE_FROM_BINDIR
#error "PARTSPRITE_SAMPLE_FROM_BINDIR must be defined by the build"
#endif
#ifndef PARTSPRITE_SAMPLE_INSTALL_DIR
#error "PARTSPRITE_SAMPLE_INSTALL_DIR must be defined by the build"
#endif

namespace partsprite {

std::vector<std::filesystem::path> sampleFolderCandidates(const std::filesystem::path& executable) {
    // The tree beside the program comes first: a copy installed under another prefix than the
    // configured one, or unpacked from its package anywhere, then finds its own sample.
    return {(executable.parent_path() / PARTSPRITE_SAMPLE_FROM_BINDIR).lexically_normal(),
            std::filesystem::path(PARTSPRITE_SAMPLE_INSTALL_DIR)};
}

std::optional<std::filesystem::path> firstSampleFolder(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& folder : candidates) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(folder / "data.dat", ignored)) {
            return folder;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> installedSampleFolder() {
    std::error_code unknown;
    // The kernel's name for the running program, with every link resolved.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown) {
        return firstSampleFolder({std::filesystem::path(PARTSPRITE_SAMPLE_INSTALL_DIR)});
    }
    return firstSampleFolder(sampleFolderCandidates(executable));
}

std::string installedSampleHint() {
    const std::optional<std::filesystem::path> folder = installedSampleFolder();
    if (!folder) {
        return {};
    }
    std::string hint = "; the installed sample is in ";
    hint += folder->string();
    hint += ": start partsprite from that folder";
    return hint;
}

} // namespace partsprite
