/*
 * Creates a uniquely named temporary folder on construction, hands out names inside it for writing
 * and reading test files, and removes it with all its content on destruction.
 */
#include "support/FixtureFolder.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

namespace partsprite::test {

FixtureFolder::FixtureFolder() {
    std::random_device random;
    // The process id plus a random number, so test programs running side by side, or two fixtures
    // in one process, get different folders.
    folder = std::filesystem::temp_directory_path() /
             ("partsprite-data-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
}

FixtureFolder::~FixtureFolder() {
    std::error_code ignored;
    // The error_code form does not throw, so a folder already gone cannot make the destructor
    // throw.
    std::filesystem::remove_all(folder, ignored);
}

std::string FixtureFolder::path(const std::string& name) const {
    return (folder / name).string();
}

std::string FixtureFolder::write(const std::string& name, const std::string& content) const {
    const std::string fileName = path(name);
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // name is returned.
    std::ofstream(fileName, std::ios::binary) << content;
    return fileName;
}

std::string FixtureFolder::read(const std::string& name) const {
    std::ifstream file(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace partsprite::test
