// Any bytes as a part catalogue, handed to the loader from memory: the load, every lookup kind
// and a save must stay in bounds, and what is saved must load back as the same parts.
#include "fuzz/FuzzInput.h"

#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "data/SpritePartList.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsprite;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (fuzz::catalogueCountTooLarge(text)) {
        return -1;
    }
    SpritePartList catalogue;
    RecordReader reader = RecordReader::fromText(std::move(text));
    catalogue.load(reader);
    for (std::int32_t id : {0, 1, 5, 6, -1}) {
        catalogue.contains(id);
        catalogue.indexOf(id);
        catalogue.findPart(id);
    }
    RecordWriter saved("unused");
    catalogue.write(saved);
    // Names that are not single words cannot come back; the rest must, in the same order.
    bool wordNames = true;
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        wordNames = wordNames && fuzz::isWord(node->getPart().getName());
    }
    if (wordNames) {
        SpritePartList reloaded;
        RecordReader again = RecordReader::fromText(saved.getText());
        reloaded.load(again);
        const SpritePartNode* a = catalogue.getNewest();
        const SpritePartNode* b = reloaded.getNewest();
        for (; a != nullptr && b != nullptr; a = a->older(), b = b->older()) {
            if (!(a->getPart() == b->getPart())) {
                std::abort();
            }
        }
        if (a != nullptr || b != nullptr) {
            std::abort();
        }
    }
    return 0;
}
