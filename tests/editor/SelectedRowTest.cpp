// The chosen row of the window's lists, drawn on a memory bitmap as the dialog manager draws it.
#include "editor/ChoiceList.h"
#include "platform/BitmapDeleter.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// The relative luminance of a 24-bit colour and the contrast of two, as readability is measured
// for text on a background: 7 or more reads well even in small letters.
double luminance(int colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(getr24(colour)) + 0.7152 * channel(getg24(colour)) +
           0.0722 * channel(getb24(colour));
}

double contrast(int a, int b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SelectedRow, TheChosenRowIsItsWholeTextInADarkColourOnABarUnlikeTheOtherRowsText) {
    const Bitmap probe(test::makeBitmap(1, 1, 0)); // brings up the library without a screen
    // The editor's colours (EditorWindow sets them).
    gui_fg_color = makecol(230, 230, 230);
    gui_mg_color = makecol(120, 120, 130);
    gui_bg_color = makecol(52, 52, 64);
    struct Case {
        const char* what;
        std::size_t rows;
        std::size_t chosen;
        int height; // of the list, in pixels
        bool focused;
    };
    const Case cases[] = {
        {"a short list", 3, 1, 100, false},
        {"the list with the focus", 3, 0, 100, true},
        {"a list scrolled to its chosen row, with a scroll bar", 40, 25, 84, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChoiceList list([&] { return c.rows; },
                        [](std::size_t index) { return "row " + std::to_string(index); });
        std::vector<DIALOG> dialog;
        constexpr int x = 10;
        constexpr int y = 20;
        constexpr int w = 160;
        list.build(dialog, x, y, w, c.height, "title");
        dialog.push_back(DIALOG{});
        list.show(c.chosen);
        DIALOG& d = dialog[1];
        if (c.focused) {
            d.flags |= D_GOTFOCUS;
        }
        const Bitmap target(test::makeBitmap(200, 200, makecol(0, 0, 0)));
        gui_set_screen(target.get());
        // Straight to the object: the dialog manager would hide a mouse pointer, and there is none.
        d.proc(MSG_DRAW, &d, 0);
        gui_set_screen(nullptr);

        // The chosen row's band, inside the list's frame and left of any scroll bar.
        const int rowHeight = text_height(font);
        const int top = y + 2 + (d.d1 - d.d2) * rowHeight;
        std::map<int, int> colours;
        for (int py = top; py < top + rowHeight; ++py) {
            for (int px = x + 3; px < x + w - 24; ++px) {
                ++colours[getpixel(target.get(), px, py)];
            }
        }
        ASSERT_EQ(colours.size(), 2u) << "a bar and its text, nothing drawn across them";
        const std::pair<int, int> first = *colours.begin();
        const std::pair<int, int> second = *std::next(colours.begin());
        // The bar covers more of the band than the letters on it.
        const int bar = first.second > second.second ? first.first : second.first;
        const int text = bar == first.first ? second.first : first.first;
        EXPECT_GE(contrast(bar, text), 7.0);
        EXPECT_LT(luminance(text), luminance(bar)) << "dark text on the bar";
        // Told apart by its hue, not its lightness: the light text of the other rows is grey.
        const int apart = std::abs(getr24(bar) - getr24(gui_fg_color)) +
                          std::abs(getg24(bar) - getg24(gui_fg_color)) +
                          std::abs(getb24(bar) - getb24(gui_fg_color));
        EXPECT_GE(apart, 96) << "the bar looks like the other rows' light text";
        // Every pixel of the row's letters is there.
        const std::string words = "row " + std::to_string(c.chosen);
        const Bitmap letters(test::makeBitmap(text_length(font, words.c_str()), rowHeight, 0));
        textout_ex(letters.get(), font, words.c_str(), 0, 0, makecol(255, 255, 255), -1);
        int glyphPixels = 0;
        for (int py = 0; py < letters->h; ++py) {
            for (int px = 0; px < letters->w; ++px) {
                glyphPixels += getpixel(letters.get(), px, py) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(colours[text], glyphPixels) << "letters of the chosen row are cut";
        // The letters stand where the library puts those of the other rows: "row" begins each.
        const auto firstInk = [&](int rowTop, int ink) {
            for (int px = x + 3; px < x + w - 24; ++px) {
                for (int py = rowTop; py < rowTop + rowHeight; ++py) {
                    if (getpixel(target.get(), px, py) == ink) {
                        return px;
                    }
                }
            }
            return -1;
        };
        const int otherRowTop = d.d1 > d.d2 ? y + 2 : top + rowHeight;
        EXPECT_EQ(firstInk(top, text), firstInk(otherRowTop, gui_fg_color))
            << "the chosen row's letters moved";
        // The other rows stay the library's: light text on the list's dark ground.
        EXPECT_EQ(getpixel(target.get(), x + w - 30, otherRowTop + 1), gui_bg_color);
    }
}

} // namespace
} // namespace partsprite
