#pragma once

#include <allegro.h>

#include <array>
#include <cstddef>

namespace partsprite::fuzz {

/// A small datafile made in memory, so that targets which need the pictures load none: a
/// background that serves, sheets of several sizes filled with the mask colour, an entry that is
/// not a bitmap, and the end. Needs the library started (fuzz::startQuietly).
class MemoryDatafile {
public:
    MemoryDatafile();
    ~MemoryDatafile();
    MemoryDatafile(const MemoryDatafile&) = delete;
    MemoryDatafile& operator=(const MemoryDatafile&) = delete;

    /// The entries as the library's loader gives them, ending with DAT_END; owned by this object.
    DATAFILE* entries() { return data.data(); }

private:
    static constexpr std::size_t bitmapCount = 4;
    std::array<DATAFILE, bitmapCount + 2> data{};
};

} // namespace partsprite::fuzz
