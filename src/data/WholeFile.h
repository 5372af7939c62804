#pragma once

#include <cstddef>
#include <string>

namespace partsprite {

/// The whole content of a text file, read so that no input can hang or exhaust a program: opened
/// without blocking, only a regular file, and at most `mostBytes`. A FIFO would otherwise block
/// the open for ever, /dev/zero never end, and a huge or sparse file be read until memory runs out.
struct WholeFile {
    /// The most a text file may hold: far beyond any data a person writes, well below what a
    /// program of this size may hold in memory.
    static constexpr std::size_t mostBytes = std::size_t{1} << 30;

    /// The content; empty when `error` is set.
    std::string text;
    /// Why the file could not be read whole ("no such file", "it is a pipe, not a file", "it is too
    /// large to read: ..."), or empty.
    std::string error;

    /// Reads `fileName` whole.
    static WholeFile read(const char* fileName, std::size_t most = mostBytes);
    /// Why `fileName` could not be read, as `read` would say, judged by opening it alone: for
    /// files that other code reads by name. Empty when it can be opened and is not too large.
    static std::string problem(const char* fileName, std::size_t most = mostBytes);
};

} // namespace partsprite
