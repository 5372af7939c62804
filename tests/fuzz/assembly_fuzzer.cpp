// Any bytes as both text files (split at the first zero byte): every sprite assembled from the
// catalogue, swapped as the demo does, and drawn onto a memory bitmap from a small datafile whose
// entries include bitmaps of several sizes, an entry that is not a bitmap, and the end.
#include "fuzz/FuzzInput.h"

#include "data/SpriteList.h"
#include "data/SpritePartList.h"

#include <allegro.h>

#include <array>
#include <string>

namespace {

struct Sheets {
    Sheets() {
        const std::array<std::pair<int, int>, 4> sizes{{{16, 16}, {32, 16}, {64, 64}, {160, 64}}};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            BITMAP* sheet = create_bitmap_ex(24, sizes[i].first, sizes[i].second);
            clear_to_color(sheet, makecol(255, 0, 255));
            rectfill(sheet, 2, 2, sizes[i].first / 2, sizes[i].second / 2, makecol(40, 90, 200));
            entries[i].type = DAT_BITMAP;
            entries[i].dat = sheet;
        }
        entries[4].type = DAT_DATA;
        entries[4].dat = &entries[4];
        entries[5].type = DAT_END;
        target = create_bitmap_ex(24, 320, 240);
    }
    std::array<DATAFILE, 6> entries{};
    BITMAP* target = nullptr;
};

Sheets* sheets = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    sheets = new Sheets;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsprite;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(text.find('\0'), text.size());
    const std::string partsText = text.substr(0, split);
    const std::string spritesText = split < text.size() ? text.substr(split + 1) : std::string();
    if (fuzz::catalogueCountTooLarge(partsText) || fuzz::spriteCountTooLarge(spritesText)) {
        return -1;
    }
    const fuzz::ScratchFile partsFile("charparts.txt", data, partsText.size());
    const fuzz::ScratchFile spritesFile(
        "sprits.txt", reinterpret_cast<const std::uint8_t*>(spritesText.data()), spritesText.size());
    SpritePartList catalogue;
    catalogue.load(partsFile.path());
    SpriteList sprites;
    sprites.load(spritesFile.path());
    for (std::int32_t id = 1; id <= sprites.count(); ++id) {
        Sprite& sprite = sprites.findSprite(id);
        sprite.assemble(catalogue);
        sprite.draw(sheets->target, sheets->entries.data());
        sprite.swapPartId(1, 5);
        sprite.setPartXOffset(1, 8);
        sprite.setPartYOffset(1, -40);
        sprite.getPart(0)->setX(static_cast<std::uint16_t>(id * 37));
        sprite.assemble(catalogue);
        sprite.draw(sheets->target, sheets->entries.data());
    }
    return 0;
}
