#include "tool/AtlasPacking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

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

// One try at a target of `width` x `height` (inside the padding of the page's left and top
// edges); true when every rectangle was placed, and each rectangle's `was_packed` says whether it was.
bool tryPack(std::vector<stbrp_rect>& rects, int width, int height, std::vector<stbrp_node>& nodes) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    nodes.resize(static_cast<std::size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), width);
    return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

int powerOfTwoAtLeast(int n) {
    int power = 1;
    while (power < n) {
        power *= 2;
    }
    return power;
}

int powerOfTwoAtMost(int n) {
    int power = 1;
    while (power * 2 <= n) {
        power *= 2;
    }
    return power;
}

// The sizes of the tries for rectangles of `area` in all, the widest `widest` and the tallest
// `tallest`, smallest first and none past `largest` on a side: about square, a few per cent
// larger each (the packer fills 97 to 99 % of a page of frames of like sizes, so few are needed),
// or power-of-two sides, the width at most twice the height.
std::vector<AtlasPacking::Page> tries(std::int64_t area, int widest, int tallest, int largest,
                                      bool powerOfTwo) {
    std::vector<AtlasPacking::Page> sizes;
    int width = widest;
    int height = tallest;
    if (powerOfTwo) {
        width = 1;
        height = 1;
        while (width < widest || height < tallest || static_cast<std::int64_t>(width) * height < area) {
            if (width < widest) {
                width *= 2;
            } else if (height < tallest || height < width) {
                height *= 2;
            } else {
                width *= 2;
            }
        }
    } else {
        const auto side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))));
        width = std::max(widest, side);
        height = std::max(tallest, static_cast<int>((area + width - 1) / width));
    }
    for (;;) {
        width = std::min(width, largest);
        height = std::min(height, largest);
        sizes.push_back({width, height});
        if (width == largest && height == largest) {
            return sizes;
        }
        // The smaller side grows, so the page stays about square.
        int& side = width <= height && width < largest ? width : height;
        side = powerOfTwo ? side * 2 : side + std::max(4, side / 32);
    }
}

} // namespace

AtlasPacking::Result AtlasPacking::pack(const std::vector<Size>& sizes, const Options& options) {
    Result result;
    const int padding = options.padding;
    // A page's side without the padding along its left or top edge, which every rectangle is
    // packed inside of, each grown by its extruded edges and the padding on its right and bottom.
    const int largest = (options.powerOfTwo ? powerOfTwoAtMost(options.largest) : options.largest) - padding;
    const int grown = 2 * options.extrude + padding;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].width + grown > largest || sizes[i].height + grown > largest) {
            result.tooLarge = i;
            return result;
        }
    }
    // Tallest first, as the packer orders them itself: each full page then takes the tallest of
    // what is left, and a page is never tried with more than its area can hold.
    std::vector<std::size_t> remaining(sizes.size());
    std::iota(remaining.begin(), remaining.end(), std::size_t{0});
    std::stable_sort(remaining.begin(), remaining.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height
                                                  : sizes[a].width > sizes[b].width;
    });
    result.places.resize(sizes.size());
    std::vector<stbrp_rect> rects;
    std::vector<stbrp_node> nodes;
    const auto rectsOf = [&](std::size_t count) {
        rects.assign(count, stbrp_rect{});
        for (std::size_t i = 0; i < count; ++i) {
            rects[i].id = static_cast<int>(remaining[i]);
            rects[i].w = sizes[remaining[i]].width + grown;
            rects[i].h = sizes[remaining[i]].height + grown;
        }
    };
    const std::int64_t pageArea = static_cast<std::int64_t>(largest) * largest;
    while (!remaining.empty()) {
        std::int64_t area = 0;
        int widest = 1;
        int tallest = 1;
        std::size_t fitting = 0;
        for (; fitting < remaining.size(); ++fitting) {
            const Size& size = sizes[remaining[fitting]];
            const std::int64_t more = static_cast<std::int64_t>(size.width + grown) * (size.height + grown);
            if (fitting > 0 && area + more > pageArea) {
                break;
            }
            area += more;
            widest = std::max(widest, size.width + grown);
            tallest = std::max(tallest, size.height + grown);
        }
        Page used{largest, largest};
        bool all = false;
        if (fitting == remaining.size()) {
            // What is left may fit one page: the smallest try that holds it all.
            rectsOf(fitting);
            for (const Page& page : tries(area, widest, tallest, largest, options.powerOfTwo)) {
                if (tryPack(rects, page.width, page.height, nodes)) {
                    all = true;
                    break;
                }
            }
        }
        if (!all) {
            // A full page of as many as the packer places of those its area could hold; the rest
            // wait for the next page, still tallest first.
            rectsOf(fitting);
            tryPack(rects, used.width, used.height, nodes);
        }
        std::vector<std::size_t> left;
        used = {0, 0};
        const std::size_t page = result.pages.size();
        for (const stbrp_rect& rect : rects) {
            if (rect.was_packed == 0) {
                left.push_back(static_cast<std::size_t>(rect.id));
                continue;
            }
            result.places[static_cast<std::size_t>(rect.id)] = {page, padding + rect.x + options.extrude,
                                                                padding + rect.y + options.extrude};
            used.width = std::max(used.width, rect.x + rect.w);
            used.height = std::max(used.height, rect.y + rect.h);
        }
        // The packer restores the order it was given, so what it left is still tallest first.
        left.insert(left.end(), remaining.begin() + static_cast<std::ptrdiff_t>(fitting), remaining.end());
        remaining = std::move(left);
        used.width += padding;
        used.height += padding;
        if (options.powerOfTwo) {
            used.width = powerOfTwoAtLeast(used.width);
            used.height = powerOfTwoAtLeast(used.height);
        }
        result.pages.push_back(used);
    }
    if (result.pages.empty()) {
        result.pages.push_back({std::max(1, padding), std::max(1, padding)});
    }
    result.fitted = true;
    return result;
}

} // namespace partsprite
