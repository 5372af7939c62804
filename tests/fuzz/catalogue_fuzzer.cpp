// Any bytes as a part catalogue: the load, every lookup kind and a save must stay in bounds.
#include "fuzz/FuzzInput.h"

#include "data/SpritePartList.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsprite;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (fuzz::countTooLarge(text, true)) {
        return -1;
    }
    SpritePartList catalogue;
    const fuzz::ScratchFile input("charparts.txt", data, size);
    catalogue.load(input.path());
    for (std::int32_t id : {0, 1, 5, 6, -1}) {
        catalogue.contains(id);
        catalogue.indexOf(id);
        catalogue.findPart(id);
    }
    const fuzz::ScratchFile saved("saved-charparts.txt", nullptr, 0);
    catalogue.save(saved.path());
    return 0;
}
