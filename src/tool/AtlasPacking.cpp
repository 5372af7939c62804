#include "tool/AtlasPacking.h"

#include <algorithm>
#include <cstdint>

// The packer is Debian's header-only stb_rect_pack, compiled here once. Its own code is not held
// to this project's warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace partsprite {

namespace {

// One try at a target of `width` x `height`; true when every rectangle was placed.
bool tryPack(std::vector<stbrp_rect>& rects, int width, int height, int padding) {
    // Each rectangle is packed grown by the padding on its right and bottom, into a target that
    // starts after the padding of the left and top edges, so any two stay `padding` apart.
    const int innerWidth = width - padding;
    const int innerHeight = height - padding;
    if (innerWidth <= 0 || innerHeight <= 0) {
        return false;
    }
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(innerWidth));
    stbrp_context context;
    stbrp_init_target(&context, innerWidth, innerHeight, nodes.data(), innerWidth);
    return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

} // namespace

AtlasPacking::Result AtlasPacking::pack(const std::vector<Size>& sizes, int padding, int largest) {
    Result result;
    std::vector<stbrp_rect> rects(sizes.size());
    std::int64_t area = 0;
    int widest = 1;
    int tallest = 1;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = sizes[i].width + padding;
        rects[i].h = sizes[i].height + padding;
        area += static_cast<std::int64_t>(rects[i].w) * rects[i].h;
        widest = std::max(widest, rects[i].w + padding);
        tallest = std::max(tallest, rects[i].h + padding);
    }
    // Power-of-two sides from the first that could hold the area, the width grown first; the
    // packer wastes little on frames of like sizes, so few tries are made.
    int width = 1;
    int height = 1;
    while (width < widest || static_cast<std::int64_t>(width) * height < area) {
        width *= 2;
        if (width > height * 2) {
            width /= 2;
            height *= 2;
        }
    }
    while (height < tallest) {
        height *= 2;
    }
    for (;;) {
        width = std::min(width, largest);
        height = std::min(height, largest);
        if (tryPack(rects, width, height, padding)) {
            result.fitted = true;
            break;
        }
        if (width == largest && height == largest) {
            result.fitting = static_cast<std::size_t>(std::count_if(
                rects.begin(), rects.end(), [](const stbrp_rect& r) { return r.was_packed != 0; }));
            return result;
        }
        if (width <= height) {
            width *= 2;
        } else {
            height *= 2;
        }
    }
    result.fitting = sizes.size();
    result.places.resize(sizes.size());
    int usedWidth = padding;
    int usedHeight = padding;
    for (const stbrp_rect& rect : rects) {
        const Place place{rect.x + padding, rect.y + padding};
        result.places[static_cast<std::size_t>(rect.id)] = place;
        usedWidth = std::max(usedWidth, place.x + rect.w);
        usedHeight = std::max(usedHeight, place.y + rect.h);
    }
    result.width = std::max(1, usedWidth);
    result.height = std::max(1, usedHeight);
    return result;
}

} // namespace partsprite
