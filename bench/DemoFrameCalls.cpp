/*
 * Reads once, from an assembled sprite, the library calls one demo frame needs, then replays them.
 * The constructor asks each part's sheet cell for its source in the datafile and keeps a SlotCall
 * where there is one and an empty slot otherwise, so slots follow part order. compose copies the
 * background, writes the lookup line and, for each slot, its text and any blit.
 */
#include "bench/DemoFrameCalls.h"

#include "app/FrameLoop.h"
#include "sprite/SheetCell.h"

#include <algorithm>

namespace partsprite::bench {

DemoFrameCalls::DemoFrameCalls(Sprite& shown, DATAFILE* data) {
    for (std::size_t i = 0; i < shown.getPartCount(); ++i) {
        SpritePart& part = *shown.getPart(i);
        // Widened before multiplying: column 3 of width 16 starts at x 48.
        const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * part.getWidth(),
                             static_cast<std::int64_t>(part.getRow()) * part.getHeight(), part.getWidth(),
                             part.getHeight()};
        BITMAP* const probe = create_bitmap(1, 1);
        // A slot the program would not draw gets its text but no blit here either.
        if (cell.sourceIn(data, part.getSheetIndex(), probe) != nullptr) {
            slots.emplace_back(SlotCall::of(part, data));
        } else {
            slots.emplace_back(std::nullopt);
        }
        destroy_bitmap(probe);
    }
}

void DemoFrameCalls::compose(BITMAP* background, BITMAP* backBuffer) const {
    blit(background, backBuffer, 0, 0, 0, 0, FrameLoop::width, FrameLoop::height);
    // Goes to the global `screen`, not `backBuffer`, so `screen` must be set first.
    textout_ex(screen, font, "looking for id  source:1", 40, 300, white, _textmode);
    for (const std::optional<SlotCall>& slot : slots) {
        // Written for empty slots too.
        textout_ex(backBuffer, font, "drawing sprites", 100, 400, white, _textmode);
        if (slot) {
            slot->drawOn(backBuffer);
        }
    }
}

std::size_t DemoFrameCalls::blits() const {
    return static_cast<std::size_t>(std::count_if(
        slots.begin(), slots.end(), [](const std::optional<SlotCall>& slot) { return slot.has_value(); }));
}

} // namespace partsprite::bench
