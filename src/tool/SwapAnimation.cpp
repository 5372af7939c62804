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

// Plays the program's swaps on a copy of `record` and hands `shown` the sprite after each swap of
// the loop, from the first state that comes round again, once each; `shown` keeps what it makes of
// it (false: out of memory, and the walk ends). Every swap changes one slot's id and slot 1's
// offsets, to one of a handful of values, so the states come round within a few swaps; the bound
// only guards the loop. What `shown` keeps is cut back to the loop by `drop`, which is given how
// many of the first states to let go of.
template <class Shown, class Drop>
bool playLoop(const Sprite& record, const SpritePartList& catalogue, Shown shown, Drop drop) {
    SwapPreview preview;
    preview.start(record, catalogue);
    constexpr int mostSwaps = 64;
    std::vector<State> seen;
    for (int swap = 0; swap < mostSwaps; ++swap) {
        while (!preview.tick(catalogue)) {
        }
        const State state = stateOf(preview);
        for (std::size_t first = 0; first < seen.size(); ++first) {
            if (seen[first] == state) {
                drop(first);
                return true;
            }
        }
        seen.push_back(state);
        if (!shown(preview.getSprite())) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<SwapAnimation::Picture> SwapAnimation::loop(const Sprite& record, const SpritePartList& catalogue,
                                                        const SpriteRender& render) {
    std::vector<Picture> pictures;
    const bool made = playLoop(
        record, catalogue,
        [&](Sprite& sprite) {
            Picture picture(render.frame(sprite), destroy_bitmap);
            if (picture == nullptr) {
                return false;
            }
            pictures.push_back(std::move(picture));
            return true;
        },
        [&](std::size_t first) {
            pictures.erase(pictures.begin(), pictures.begin() + static_cast<std::ptrdiff_t>(first));
        });
    return made ? std::move(pictures) : std::vector<Picture>();
}

std::vector<Figure> SwapAnimation::figures(const Sprite& record, const SpritePartList& catalogue,
                                           const DATAFILE* sheets) {
    std::vector<Figure> shown;
    playLoop(
        record, catalogue,
        [&](Sprite& sprite) {
            shown.push_back(Figure::of(sprite, sheets));
            return true;
        },
        [&](std::size_t first) {
            shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(first));
        });
    return shown;
}

std::vector<Sprite> SwapAnimation::sprites(const Sprite& record, const SpritePartList& catalogue) {
    std::vector<Sprite> shown;
    playLoop(
        record, catalogue,
        [&](Sprite& sprite) {
            shown.push_back(sprite);
            return true;
        },
        [&](std::size_t first) {
            shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(first));
        });
    return shown;
}

} // namespace partsprite
