#include "tool/AtlasPacking.h"

#include <gtest/gtest.h>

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

// Checks the packing as an outsider would: every rectangle in the atlas with the padding to its
// edges, and any two rectangles at least the padding apart on one axis.
void expectPacked(const Sizes& sizes, int padding, const AtlasPacking::Result& result, int largest) {
    ASSERT_TRUE(result.fitted);
    ASSERT_EQ(result.places.size(), sizes.size());
    EXPECT_LE(result.width, largest);
    EXPECT_LE(result.height, largest);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE("rectangle " + std::to_string(i));
        const AtlasPacking::Place& a = result.places[i];
        EXPECT_GE(a.x, padding);
        EXPECT_GE(a.y, padding);
        EXPECT_LE(a.x + sizes[i].width + padding, result.width);
        EXPECT_LE(a.y + sizes[i].height + padding, result.height);
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const AtlasPacking::Place& b = result.places[j];
            const bool apart =
                a.x + sizes[i].width + padding <= b.x || b.x + sizes[j].width + padding <= a.x ||
                a.y + sizes[i].height + padding <= b.y || b.y + sizes[j].height + padding <= a.y;
            EXPECT_TRUE(apart) << "rectangle " << i << " at (" << a.x << ", " << a.y << ") and rectangle "
                               << j << " at (" << b.x << ", " << b.y << ") are closer than " << padding;
        }
    }
}

TEST(AtlasPacking, PlacesEveryRectangleInsideApartByThePadding) {
    const struct {
        const char* what;
        Sizes sizes;
        int padding;
    } cases[] = {
        {"one", repeated(1, 30, 40), 0},
        {"equal, touching", repeated(200, 48, 64), 0},
        {"equal, padded", repeated(200, 48, 64), 2},
        {"unequal, touching", unequal(), 0},
        {"unequal, padded", unequal(), 5},
        {"single pixels", repeated(300, 1, 1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectPacked(c.sizes, c.padding, AtlasPacking::pack(c.sizes, c.padding), AtlasPacking::largestSide);
    }
}

TEST(AtlasPacking, TheAtlasIsNotMuchLargerThanItsFrames) {
    // 64 frames of 64x64 fill 512x512 exactly; a packer that spreads them out wastes the memory
    // and the upload of every game that loads the atlas.
    const AtlasPacking::Result result = AtlasPacking::pack(repeated(64, 64, 64), 0);
    ASSERT_TRUE(result.fitted);
    EXPECT_LE(static_cast<long>(result.width) * result.height, 2L * 512 * 512);
}

TEST(AtlasPacking, MoreThanFitIsRefusedWithHowManyFit) {
    const struct {
        const char* what;
        Sizes sizes;
        int padding;
        int largest;
        std::size_t fitting;
    } cases[] = {
        // 100 / 30 = 3 on each axis.
        {"a grid of nine", repeated(10, 30, 30), 0, 100, 9},
        // With 4 pixels of padding, 30 + 4 on each side leaves room for 2 a row.
        {"the padding takes room", repeated(10, 30, 30), 4, 100, 4},
        {"one too large", Sizes{{101, 10}}, 0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AtlasPacking::Result result = AtlasPacking::pack(c.sizes, c.padding, c.largest);
        EXPECT_FALSE(result.fitted);
        EXPECT_EQ(result.fitting, c.fitting);
        EXPECT_TRUE(result.places.empty());
    }
}

TEST(AtlasPacking, FitsTheLargestAtlasExactly) {
    const Sizes sizes = repeated(16, 1024, 1024);
    expectPacked(sizes, 0, AtlasPacking::pack(sizes, 0), AtlasPacking::largestSide);
    EXPECT_FALSE(AtlasPacking::pack(repeated(17, 1024, 1024), 0).fitted);
}

} // namespace
} // namespace partsprite
