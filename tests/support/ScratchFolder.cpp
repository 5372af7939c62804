/*
 * Creates a temp folder named from the process id and a random number, and on destruction removes
 * it with everything in it, ignoring errors.
 */
#include "support/ScratchFolder.h"

#include <unistd.h>

#include <random>
#include <string>

namespace partsprite::test {

ScratchFolder::ScratchFolder() {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() /
             ("partsprite-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace partsprite::test
