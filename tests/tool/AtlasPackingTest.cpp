#include "tool/AtlasPacking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using Sizes = std::vector<AtlasPacking::Size>;

Sizes repeated(int count, int width, int height) {
    return Sizes(static_cast<std::size_t>(count), AtlasPacking::Size{width, height});
}

// Sizes from 1x1 to hundreds of pixels, thin and tall among them, in no order.
Sizes unequal() {
    Sizes sizes;
    for (int i = 0; i < 120; ++i) {
        sizes.push_back({1 + (i * 37) % 211, 1 + (i * 53) % 97});
    }
    sizes.push_back({600, 3});
    sizes.push_back({2, 450});
    sizes.push_back({640, 480});
    return sizes;
}

AtlasPacking::Options optionsOf(int padding, int extrude = 0, int largest = AtlasPacking::largestSide,
                                bool powerOfTwo = false) {
    AtlasPacking::Options options;
    options.padding = padding;
    options.extrude = extrude;
    options.largest = largest;
    options.powerOfTwo = powerOfTwo;
    return options;
}

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Checks the packing as an outsider would: every rectangle with its extruded edges in its page with
// the padding to the page's edges, and any two of one page, edges included, at least the padding
// apart on one axis; every page within the limit, of power-of-two sides when asked.
void expectPacked(const Sizes& sizes, const AtlasPacking::Options& options,
                  const AtlasPacking::Result& result) {
    ASSERT_TRUE(result.fitted);
    ASSERT_EQ(result.places.size(), sizes.size());
    ASSERT_FALSE(result.pages.empty());
    for (const AtlasPacking::Page& page : result.pages) {
        EXPECT_LE(page.width, options.largest);
        EXPECT_LE(page.height, options.largest);
        if (options.powerOfTwo) {
            EXPECT_TRUE(isPowerOfTwo(page.width) && isPowerOfTwo(page.height))
                << page.width << 'x' << page.height;
        }
    }
    const int padding = options.padding;
    const int e = options.extrude;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE("rectangle " + std::to_string(i));
        const AtlasPacking::Place& a = result.places[i];
        ASSERT_LT(a.page, result.pages.size());
        const AtlasPacking::Page& page = result.pages[a.page];
        EXPECT_GE(a.x - e, padding);
        EXPECT_GE(a.y - e, padding);
        EXPECT_LE(a.x + sizes[i].width + e + padding, page.width);
        EXPECT_LE(a.y + sizes[i].height + e + padding, page.height);
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const AtlasPacking::Place& b = result.places[j];
            if (b.page != a.page) {
                continue;
            }
            const int gap = padding + 2 * e;
            const bool apart = a.x + sizes[i].width + gap <= b.x || b.x + sizes[j].width + gap <= a.x ||
                               a.y + sizes[i].height + gap <= b.y || b.y + sizes[j].height + gap <= a.y;
            EXPECT_TRUE(apart) << "rectangle " << i << " at (" << a.x << ", " << a.y << ") and rectangle "
                               << j << " at (" << b.x << ", " << b.y << ") of page " << a.page
                               << " are closer than " << gap;
        }
    }
}

std::vector<std::size_t> countsPerPage(const AtlasPacking::Result& result) {
    std::vector<std::size_t> counts(result.pages.size());
    for (const AtlasPacking::Place& place : result.places) {
        ++counts.at(place.page);
    }
    return counts;
}

TEST(AtlasPacking, PlacesEveryRectangleInsideApartByThePaddingAndItsEdges) {
    const struct {
        const char* what;
        Sizes sizes;
        AtlasPacking::Options options;
    } cases[] = {
        {"one", repeated(1, 30, 40), optionsOf(0)},
        {"equal, touching", repeated(200, 48, 64), optionsOf(0)},
        {"equal, padded", repeated(200, 48, 64), optionsOf(2)},
        {"unequal, touching", unequal(), optionsOf(0)},
        {"unequal, padded", unequal(), optionsOf(5)},
        {"single pixels", repeated(300, 1, 1), optionsOf(1)},
        {"extruded", unequal(), optionsOf(0, 2)},
        {"extruded and padded", unequal(), optionsOf(3, 1)},
        {"power-of-two sides", unequal(), optionsOf(1, 1, AtlasPacking::largestSide, true)},
        {"on many small pages", unequal(), optionsOf(2, 1, 700)},
        {"on many power-of-two pages", unequal(), optionsOf(0, 0, 2000, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectPacked(c.sizes, c.options, AtlasPacking::pack(c.sizes, c.options));
    }
}

TEST(AtlasPacking, TheAtlasIsNotMuchLargerThanItsFrames) {
    // 64 frames of 64x64 fill 512x512 exactly; a packer that spreads them out wastes the memory
    // and the upload of every game that loads the atlas.
    const AtlasPacking::Result result = AtlasPacking::pack(repeated(64, 64, 64), optionsOf(0));
    ASSERT_TRUE(result.fitted);
    ASSERT_EQ(result.pages.size(), 1u);
    EXPECT_LE(static_cast<long>(result.pages[0].width) * result.pages[0].height, 2L * 512 * 512);
}

TEST(AtlasPacking, PagesAreAboutSquareRatherThanStrips) {
    // Thousands of a figure's frames once made a page 4096 wide and a quarter of that tall.
    const struct {
        const char* what;
        Sizes sizes;
        bool powerOfTwo;
        double longestToShortest;
    } cases[] = {
        {"thousands of figures", repeated(3002, 40, 116), false, 1.1},
        {"unequal", unequal(), false, 1.25},
        {"thousands, power of two", repeated(3002, 40, 116), true, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AtlasPacking::Options options = optionsOf(0, 0, AtlasPacking::largestSide, c.powerOfTwo);
        const AtlasPacking::Result result = AtlasPacking::pack(c.sizes, options);
        expectPacked(c.sizes, options, result);
        ASSERT_EQ(result.pages.size(), 1u);
        const AtlasPacking::Page& page = result.pages[0];
        EXPECT_LE(std::max(page.width, page.height), c.longestToShortest * std::min(page.width, page.height))
            << page.width << 'x' << page.height;
        long area = 0;
        for (const AtlasPacking::Size& size : c.sizes) {
            area += static_cast<long>(size.width) * size.height;
        }
        // Near-square, yet about as full as the strip was; power of two may waste up to half.
        EXPECT_GE(static_cast<double>(area), (c.powerOfTwo ? 0.45 : 0.85) * page.width * page.height)
            << page.width << 'x' << page.height;
    }
}

TEST(AtlasPacking, WhatOnePageCannotHoldGoesOnTheNext) {
    const struct {
        const char* what;
        Sizes sizes;
        AtlasPacking::Options options;
        std::vector<std::size_t> perPage;
    } cases[] = {
        // 90 / 30 = 3 on each axis: nine fill a page exactly, the tenth begins another.
        {"nine fill one page", repeated(9, 30, 30), optionsOf(0, 0, 90), {9}},
        {"the tenth", repeated(10, 30, 30), optionsOf(0, 0, 90), {9, 1}},
        // With 4 pixels of padding, 30 + 4 on each side leaves room for 2 a row in 100.
        {"the padding takes room", repeated(10, 30, 30), optionsOf(4, 0, 100), {4, 4, 2}},
        // Two extruded pixels on each side make 34 of 30, as the padding did.
        {"the extruded edges take room", repeated(10, 30, 30), optionsOf(0, 2, 100), {4, 4, 2}},
        {"sixteen of 1024 fill the largest page", repeated(16, 1024, 1024), optionsOf(0), {16}},
        {"the seventeenth", repeated(17, 1024, 1024), optionsOf(0), {16, 1}},
        // Power of two of at most 100 is 64: two of 30 a row.
        {"power of two within the limit", repeated(5, 30, 30), optionsOf(0, 0, 100, true), {4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AtlasPacking::Result result = AtlasPacking::pack(c.sizes, c.options);
        expectPacked(c.sizes, c.options, result);
        EXPECT_EQ(countsPerPage(result), c.perPage);
    }
}

TEST(AtlasPacking, ARectangleLargerThanAPageIsRefusedByItsIndex) {
    const struct {
        const char* what;
        Sizes sizes;
        AtlasPacking::Options options;
        std::size_t tooLarge;
    } cases[] = {
        {"too wide", Sizes{{10, 10}, {101, 10}}, optionsOf(0, 0, 100), 1},
        {"too tall with its padding", Sizes{{10, 97}, {10, 10}}, optionsOf(2, 0, 100), 0},
        {"too tall with its edges", Sizes{{10, 10}, {10, 10}, {10, 97}}, optionsOf(0, 2, 100), 2},
        {"beyond a power of two", Sizes{{65, 10}}, optionsOf(0, 0, 100, true), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AtlasPacking::Result result = AtlasPacking::pack(c.sizes, c.options);
        EXPECT_FALSE(result.fitted);
        EXPECT_EQ(result.tooLarge, c.tooLarge);
    }
}

} // namespace
} // namespace partsprite
