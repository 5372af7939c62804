// Any bytes as both text files (split at the first zero byte), checked as partsprite-tool check
// does against a small datafile: the observed loads and every review must end, and every finding
// must name a place inside the file it is about.
#include "fuzz/FuzzInput.h"
#include "fuzz/MemoryDatafile.h"

#include "folder/DataCheck.h"
#include "folder/DataFiles.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

partsprite::fuzz::MemoryDatafile* data = nullptr;

// Whether 1-based (`line`, `column`) lies in `text` or just past its end.
bool inside(const std::string& text, std::size_t line, std::size_t column) {
    std::vector<std::size_t> lineLengths{0};
    for (const char c : text) {
        if (c == '\n') {
            lineLengths.push_back(0);
        } else {
            ++lineLengths.back();
        }
    }
    return line >= 1 && line <= lineLengths.size() && column >= 1 && column <= lineLengths[line - 1] + 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    data = new partsprite::fuzz::MemoryDatafile;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace partsprite;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::size_t split = std::min(text.find('\0'), text.size());
    const std::string partsText = text.substr(0, split);
    const std::string spritesText = split < text.size() ? text.substr(split + 1) : std::string();
    if (fuzz::catalogueCountTooLarge(partsText) || fuzz::spriteCountTooLarge(spritesText)) {
        return -1;
    }
    const fuzz::ScratchFile partsFile("check-charparts.txt", bytes, partsText.size());
    const fuzz::ScratchFile spritesFile(
        "check-sprits.txt", reinterpret_cast<const std::uint8_t*>(spritesText.data()), spritesText.size());
    // Named so that the check finds a file there; the pictures come from memory.
    const fuzz::ScratchFile dataFile("check-data.dat", nullptr, 0);
    DataFiles files;
    files.parts = partsFile.path();
    files.sprites = spritesFile.path();
    files.data = dataFile.path();
    DataCheck check(files, data->entries());
    if (!check.run()) {
        std::abort();
    }
    for (const Finding& finding : check.getFindings()) {
        const bool placed = finding.line > 0;
        if (finding.file == files.parts && placed && !inside(partsText, finding.line, finding.column)) {
            std::abort();
        }
        if (finding.file == files.sprites && placed && !inside(spritesText, finding.line, finding.column)) {
            std::abort();
        }
        if (finding.file != files.parts && finding.file != files.sprites && finding.file != files.data) {
            std::abort();
        }
    }
    return 0;
}
