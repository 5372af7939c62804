#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace partsprite::fuzz {

/// Starts the library without a display (memory bitmaps, font, makecol) and replaces the pause
/// with one that returns at once. Call once, before the first input.
void startQuietly();

/// Writes `size` bytes to a scratch file of this process named after `name` and returns its
/// path; the same file is reused for every input.
std::string writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

/// Whether the count header of `text` asks for more records than a fuzz input needs: beyond a
/// few thousand, a file only does more of the same, one record per pause.
bool countTooLarge(const std::string& text, bool countIsSigned);

} // namespace partsprite::fuzz
