#include "fuzz/FuzzInput.h"

#include "data/RecordReader.h"
#include "data/SpritePartList.h"
#include "platform/Sleep.h"

#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace partsprite::fuzz {

namespace {

// One record past the first block of the arena, so that loads make and give back a second one.
constexpr std::int32_t partLimit = static_cast<std::int32_t>(SpritePartList::nodesPerBlock) + 1;
// Measured: at 64 sprites the sprite-list target ran half as many inputs a second as at 16, with
// the same code reached.
constexpr std::uint32_t spriteLimit = 16;

void noPause(std::uint32_t) {}

} // namespace

void startQuietly() {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(24);
    setSleepHandler(noPause);
}

ScratchFile::ScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size)
    : fileName((std::filesystem::temp_directory_path() /
                ("partsprite-fuzz-" + std::to_string(getpid()) + "-" + name))
                   .string()) {
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

ScratchFile::~ScratchFile() {
    std::remove(fileName.c_str());
}

bool isWord(const std::string& name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), RecordReader::isWhiteSpace);
}

bool catalogueCountTooLarge(const std::string& text) {
    RecordReader reader = RecordReader::fromText(text);
    std::int32_t count = 0;
    reader.readSigned(count);
    return count > partLimit;
}

bool spriteCountTooLarge(const std::string& text) {
    RecordReader reader = RecordReader::fromText(text);
    std::uint32_t count = 0;
    reader.readUnsigned(count);
    return count > spriteLimit;
}

} // namespace partsprite::fuzz
