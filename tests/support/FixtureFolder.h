#pragma once

#include <filesystem>
#include <string>

namespace partsprite::test {

/// A fresh temporary folder for the files a test loads and saves, removed with its content at the
/// end, so that no test depends on the working directory or on another test's files.
class FixtureFolder {
public:
    FixtureFolder();
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    /// The folder itself.
    const std::filesystem::path& root() const { return folder; }
    /// The full name of `name` inside the folder.
    std::string path(const std::string& name) const;
    /// Writes `content` byte for byte into `name` and returns its full name.
    std::string write(const std::string& name, const std::string& content) const;
    /// The content of `name`, byte for byte; empty when it cannot be read.
    std::string read(const std::string& name) const;

private:
    std::filesystem::path folder;
};

} // namespace partsprite::test
