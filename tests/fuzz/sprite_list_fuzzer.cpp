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
    sprites.load(fuzz::writeScratchFile("sprits.txt", data, size).c_str());
    for (std::int32_t id : {0, 1, 2, -1}) {
        sprites.contains(id);
        sprites.indexOf(id);
        sprites.findSprite(id);
        sprites.findNode(id);
    }
    sprites.save(fuzz::writeScratchFile("saved-sprits.txt", nullptr, 0).c_str());
    return 0;
}
