#pragma once

#include <span>
#include <string>

namespace partsprite {

/// A datafile read once into a sealed file in memory that no process can change, so that the
/// bytes walked, tried in a child and loaded are the same whatever happens to the file on disk.
/// Not copyable; the copy goes with it.
class DatafileCopy {
public:
    /// Reads `fileName` whole. `getError` says why when it cannot ("it is a pipe, not a file", the system's
    /// reason).
    explicit DatafileCopy(std::string fileName);
    DatafileCopy(const DatafileCopy&) = delete;
    DatafileCopy& operator=(const DatafileCopy&) = delete;
    ~DatafileCopy();

    bool isRead() const { return error.empty(); }
    const std::string& getError() const { return error; }
    /// The name it was read from, as messages show it.
    const std::string& getFileName() const { return fileName; }
    /// The file's bytes as they were read.
    std::span<const unsigned char> bytes() const {
        return {reinterpret_cast<const unsigned char*>(contents.data()), contents.size()};
    }
    /// The name by which the library's reader opens the copy, in this process and in a child
    /// forked from it; valid while the copy lives.
    const std::string& readerName() const { return copyName; }

private:
    std::string fileName;
    std::string contents;
    std::string copyName;
    std::string error;
    int copy = -1;
};

} // namespace partsprite
