// Any bytes as a sprite list: the load, the lookups and a save must stay in bounds.
#include "fuzz/FuzzInput.h"

#include "data/SpriteList.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsprite;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (fuzz::countTooLarge(text, false)) {
        return -1;
    }
    SpriteList sprites;
    const fuzz::ScratchFile input("sprits.txt", data, size);
    sprites.load(input.path());
    for (std::int32_t id : {0, 1, 2, -1}) {
        sprites.contains(id);
        sprites.indexOf(id);
        sprites.findSprite(id);
        sprites.findNode(id);
    }
    const fuzz::ScratchFile saved("saved-sprits.txt", nullptr, 0);
    sprites.save(saved.path());
    return 0;
}
