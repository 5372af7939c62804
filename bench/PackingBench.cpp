// The packing of an export's frames onto pages: 100 000 frames of a figure's sizes, as trimmed
// frames of one walk differ by a few pixels, packed by `AtlasPacking` onto about square pages of
// 4096 (each page's tries, the rest carried to the next), against the library's one call packing
// the same rectangles into a single strip 4096 wide and as tall as they need, the layout the export
// made before it had pages.
#include "bench/PairBench.h"
#include "tool/AtlasPacking.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// The library's packer, compiled here once more for the floor, outside the project's warnings.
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

namespace partsprite::bench {

namespace {

const std::vector<AtlasPacking::Size>& frameSizes() {
    static const std::vector<AtlasPacking::Size> sizes = [] {
        std::vector<AtlasPacking::Size> made;
        const int count = sized(100000, 5000);
        for (int i = 0; i < count; ++i) {
            made.push_back({16 + (i * 7) % 20, 50 + (i * 13) % 16});
        }
        return made;
    }();
    return sizes;
}

double pagesTimed(std::int64_t runs) {
    const AtlasPacking::Options options;
    return timeRuns(runs, [&] {
        const AtlasPacking::Result result = AtlasPacking::pack(frameSizes(), options);
        benchmark::DoNotOptimize(result.pages.data());
    });
}

double stripTimed(std::int64_t runs) {
    const std::vector<AtlasPacking::Size>& sizes = frameSizes();
    std::vector<stbrp_rect> rects(sizes.size());
    std::vector<stbrp_node> nodes(AtlasPacking::largestSide);
    return timeRuns(runs, [&] {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            rects[i] = stbrp_rect{};
            rects[i].id = static_cast<int>(i);
            rects[i].w = sizes[i].width;
            rects[i].h = sizes[i].height;
        }
        stbrp_context context;
        stbrp_init_target(&context, AtlasPacking::largestSide, 1 << 30, nodes.data(),
                          static_cast<int>(nodes.size()));
        benchmark::DoNotOptimize(stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())));
    });
}

std::string pagesOfThePacking() {
    const AtlasPacking::Result result = AtlasPacking::pack(frameSizes(), AtlasPacking::Options{});
    std::int64_t frames = 0;
    for (const AtlasPacking::Size& size : frameSizes()) {
        frames += static_cast<std::int64_t>(size.width) * size.height;
    }
    std::int64_t pages = 0;
    for (const AtlasPacking::Page& page : result.pages) {
        pages += static_cast<std::int64_t>(page.width) * page.height;
    }
    return std::to_string(result.pages.size()) + " " + std::to_string(100 * frames / pages);
}

const PairRegistration packingPair({"export.pack", pagesTimed, stripTimed, 15, 0.05, pagesOfThePacking});

} // namespace

} // namespace partsprite::bench
