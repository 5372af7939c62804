/*
 * Checks that Pivot places each mode's point against a figure's bounds, and that parsing accepts
 * only what text() writes: every string parse accepts must come back the same through text() and a
 * second parse.
 */
#include "scene/Pivot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace partsprite {
namespace {

using Mode = Pivot::Mode;

// A figure 5 wide and 7 high whose bounds start 3 left of and 4 above its root part.
TEST(Pivot, EachModeStandsWhereItsNameSays) {
    // With left -3 and width 5, feet and center take the middle x, -3 + 5 / 2 = -0.5. Feet takes
    // the bottom y, -4 + 7 = 3, and center the middle y, -4 + 3.5 = -0.5. Root stays at 0, and a
    // point ignores the bounds.
    const struct {
        Pivot pivot;
        double x;
        double y;
    } cases[] = {
        {{Mode::root}, 0.0, 0.0},
        {{Mode::feet}, -0.5, 3.0},
        {{Mode::center}, -0.5, -0.5},
        {{Mode::point, 12, -40}, 12.0, -40.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pivot.text());
        EXPECT_DOUBLE_EQ(row.pivot.pointX(-3, 5), row.x);
        EXPECT_DOUBLE_EQ(row.pivot.pointY(-4, 7), row.y);
    }
}

TEST(Pivot, ParseTakesWhatTextWritesAndNothingElse) {
    const struct {
        const char* text;
        // Point coordinates accept -32768 to 32767 with one optional sign. One past either end, a
        // wrong case, a stray space or a missing or extra number gives nullopt.
        std::optional<Pivot> pivot;
    } cases[] = {
        {"root", Pivot{Mode::root}},
        {"feet", Pivot{Mode::feet}},
        {"center", Pivot{Mode::center}},
        {"12,-40", Pivot{Mode::point, 12, -40}},
        {"+3,+0", Pivot{Mode::point, 3, 0}},
        {"-32768,32767", Pivot{Mode::point, -32768, 32767}},
        {"32768,0", std::nullopt},
        {"0,-32769", std::nullopt},
        {"Feet", std::nullopt},
        {"centre", std::nullopt},
        {"1,", std::nullopt},
        {",1", std::nullopt},
        {"1,2,3", std::nullopt},
        {" 1,2", std::nullopt},
        {"+-1,2", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Pivot::parse(row.text), row.pivot);
        if (row.pivot) {
            // This round trip checks that text() writes a form parse reads back as the same pivot.
            EXPECT_EQ(Pivot::parse(row.pivot->text()), row.pivot);
        }
    }
}

} // namespace
} // namespace partsprite
