// Any bytes as both files on disk: the loaders' own file reading and the saves' replacing of a
// real file, the paths that the in-memory targets leave out.
#include "fuzz/FuzzInput.h"

#include "data/SpriteList.h"
#include "data/SpritePartList.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsprite;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (fuzz::catalogueCountTooLarge(text) || fuzz::spriteCountTooLarge(text)) {
        return -1;
    }
    const fuzz::ScratchFile input("input.txt", data, size);
    SpritePartList catalogue;
    catalogue.load(input.path());
    SpriteList sprites;
    sprites.load(input.path());
    const fuzz::ScratchFile savedParts("saved-charparts.txt", nullptr, 0);
    catalogue.save(savedParts.path());
    const fuzz::ScratchFile savedSprites("saved-sprits.txt", nullptr, 0);
    sprites.save(savedSprites.path());
    return 0;
}
