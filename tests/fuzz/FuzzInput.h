#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace partsprite::fuzz {

/// Starts the library without a display (memory bitmaps, font, makecol) and replaces the pause
/// with one that returns at once. Call once, before the first input.
void startQuietly();

/// A file of this process holding `size` bytes, removed again when the object goes, so that
/// fuzzing leaves nothing behind however it ends an input.
class ScratchFile {
public:
    ScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const char* path() const { return fileName.c_str(); }

private:
    std::string fileName;
};

/// Whether `name` is a word as the loader reads one: not empty and without white space.
bool isWord(const std::string& name);

/// Whether the count header of `text`, read as the catalogue reads it, asks for more parts than a
/// fuzz input needs: beyond a few dozen, a file only does more of the same (every record past the
/// text repeats the values read last), and each of them costs the input time that new inputs are
/// better spent on. The limit still lets a load go past the first block of the list's nodes.
bool catalogueCountTooLarge(const std::string& text);

/// As catalogueCountTooLarge, for the count header of a sprite list. Its nodes are made one by
/// one, so a handful of records shows all that a load does; each record costs a node of nearly a
/// kilobyte, written and loaded again, which a higher limit spends on repeats.
bool spriteCountTooLarge(const std::string& text);

} // namespace partsprite::fuzz
