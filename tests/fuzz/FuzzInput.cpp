#include "fuzz/FuzzInput.h"

#include "data/RecordReader.h"
#include "platform/Sleep.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace partsprite::fuzz {

namespace {

constexpr std::uint32_t recordLimit = 64;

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
    return !name.empty() && name.find_first_of(" \t\n\v\f\r") == std::string::npos;
}

bool countTooLarge(const std::string& text, bool countIsSigned) {
    RecordReader reader = RecordReader::fromText(text);
    if (countIsSigned) {
        std::int32_t count = 0;
        reader.readSigned(count);
        return count > static_cast<std::int32_t>(recordLimit);
    }
    std::uint32_t count = 0;
    reader.readUnsigned(count);
    return count > recordLimit;
}

} // namespace partsprite::fuzz
