// Any bytes as a sprite list, handed to the loader from memory: the load, the lookups and a save
// must stay in bounds, and what is saved must load back as the same sprites.
#include "fuzz/FuzzInput.h"

#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "data/SpriteList.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsprite;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (fuzz::spriteCountTooLarge(text)) {
        return -1;
    }
    SpriteList sprites;
    RecordReader reader = RecordReader::fromText(std::move(text));
    sprites.load(reader);
    for (std::int32_t id : {0, 1, 2, -1}) {
        sprites.contains(id);
        sprites.indexOf(id);
        sprites.findSprite(id);
        sprites.findNode(id);
    }
    RecordWriter saved("unused");
    sprites.write(saved);
    SpriteList reloaded;
    RecordReader again = RecordReader::fromText(saved.getText());
    reloaded.load(again);
    // The records as the file keeps them: ids, header values and the parts in use.
    const SpriteNode* a = sprites.getNewest();
    const SpriteNode* b = reloaded.getNewest();
    for (; a != nullptr && b != nullptr; a = a->older(), b = b->older()) {
        const Sprite& x = a->getSprite();
        const Sprite& y = b->getSprite();
        bool same = x.getId() == y.getId() && x.getHeaderValue1() == y.getHeaderValue1() &&
                    x.getHeaderValue2() == y.getHeaderValue2() &&
                    x.getHeaderValue3() == y.getHeaderValue3() && x.getPartCount() == y.getPartCount();
        for (std::size_t i = 0; same && i < x.getPartCount(); ++i) {
            same = x.getPartIds()[i] == y.getPartIds()[i] &&
                   x.getPartXOffsets()[i] == y.getPartXOffsets()[i] &&
                   x.getPartYOffsets()[i] == y.getPartYOffsets()[i];
        }
        if (!same) {
            std::abort();
        }
    }
    if (a != nullptr || b != nullptr) {
        std::abort();
    }
    return 0;
}
