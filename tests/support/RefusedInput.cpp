/*
 * Builds inputs that a read must refuse, and keeps one table row per kind giving the cause each
 * program reports for it. Tests go through refusedInputs or look up one row, then call
 * makeRefusedInput on a path in a fresh folder.
 */
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace partsprite::test {

namespace {

const RefusedInput inputs[] = {
    {RefusedKind::missing, "no such file", "no such file"},
    {RefusedKind::folder, "a folder", "it is a folder, not a file"},
    {RefusedKind::pipe, "a pipe no one writes to", "it is a pipe, not a file"},
    {RefusedKind::endlessDevice, "/dev/zero", "it is a device, not a file"},
    {RefusedKind::emptyDevice, "/dev/null", "it is a device, not a file"},
    {RefusedKind::sparse, "a sparse file of 30 GB",
     "it is too large to read: 32212254720 bytes, and the most the programs read is 1073741824"},
    {RefusedKind::failingRead, "a file whose read fails", "an input/output error"},
};

} // namespace

std::span<const RefusedInput> refusedInputs() {
    return inputs;
}

const RefusedInput& refusedInput(RefusedKind kind) {
    // All seven kinds have a row, so the search always finds one and the dereference stays inside
    // the table.
    return *std::find_if(std::begin(inputs), std::end(inputs),
                         [kind](const RefusedInput& input) { return input.kind == kind; });
}

void makeRefusedInput(RefusedKind kind, const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    switch (kind) {
    // Nothing is made here: the test names a path where nothing stands.
    case RefusedKind::missing:
        break;
    case RefusedKind::folder:
        fs::create_directory(path);
        break;
    case RefusedKind::pipe:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case RefusedKind::endlessDevice:
        // The path is a link to the device, so opening the name opens the device itself.
        fs::create_symlink("/dev/zero", path);
        break;
    case RefusedKind::emptyDevice:
        fs::create_symlink("/dev/null", path);
        break;
    case RefusedKind::sparse:
        // 30 GB that take no room on the disk.
        { std::ofstream(path, std::ios::binary) << "1,\n"; }
        // 30ull << 30 is 32212254720 bytes, the size quoted in the sparse row's cause; growing the
        // file leaves a hole after its first line.
        fs::resize_file(path, 30ull << 30);
        break;
    case RefusedKind::failingRead:
        // A regular file to fstat, whose first read fails with EIO in whatever process reads it:
        // that process's own memory at address 0, which is never mapped.
        fs::create_symlink("/proc/self/mem", path);
        break;
    }
}

} // namespace partsprite::test
