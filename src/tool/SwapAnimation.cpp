#include "tool/SwapAnimation.h"

#include "app/SwapPreview.h"
#include "data/SpritePartList.h"
#include "sprite/Sprite.h"

#include <array>
#include <cstdint>

namespace partsprite {

namespace {

// What decides both the picture and every later swap: the stored ids and offsets, which of the
// two swaps comes next, and the offsets the slots were last assembled with (one swap behind).
struct State {
    bool swapped = false;
    std::array<std::int32_t, 3 * Sprite::maxParts> stored{};
    std::array<std::int32_t, 3 * Sprite::maxParts> assembled{};
    bool operator==(const State&) const = default;
};

State stateOf(SwapPreview& preview) {
    State state;
    state.swapped = preview.isSwapped();
    const Sprite& sprite = preview.getSprite();
    for (std::size_t i = 0; i < Sprite::maxParts; ++i) {
        state.stored[3 * i] = sprite.getPartIds()[i];
        state.stored[3 * i + 1] = sprite.getPartXOffsets()[i];
        state.stored[3 * i + 2] = sprite.getPartYOffsets()[i];
        const SpritePart* slot = sprite.getPart(i);
        state.assembled[3 * i] = slot->getId();
        state.assembled[3 * i + 1] = slot->getXOffset();
        state.assembled[3 * i + 2] = slot->getYOffset();
    }
    return state;
}

} // namespace

std::vector<SwapAnimation::Picture> SwapAnimation::loop(const Sprite& record, const SpritePartList& catalogue,
                                                        const SpriteRender& render) {
    SwapPreview preview;
    preview.start(record, catalogue);
    // Every swap changes one slot's id and slot 1's offsets, to one of a handful of values, so
    // the states come round within a few swaps; the bound only guards the loop.
    constexpr int mostSwaps = 64;
    std::vector<State> seen;
    std::vector<Picture> pictures;
    for (int swap = 0; swap < mostSwaps; ++swap) {
        while (!preview.tick(catalogue)) {
        }
        const State state = stateOf(preview);
        for (std::size_t first = 0; first < seen.size(); ++first) {
            if (seen[first] == state) {
                pictures.erase(pictures.begin(), pictures.begin() + static_cast<std::ptrdiff_t>(first));
                return pictures;
            }
        }
        seen.push_back(state);
        Picture picture(render.frame(preview.getSprite()), destroy_bitmap);
        if (picture == nullptr) {
            return {};
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

} // namespace partsprite
