// The window's layout table: each panel's area, which the panel's objects must keep to, no two
// areas sharing a pixel, all of them in the window under its menu bar, and the canvas the program's
// screen at zoom 1.
#include "editor/EditorLayout.h"

#include "editor/CanvasView.h"
#include "editor/EditorWindow.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace partsprite {
namespace {

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// The menu bar's row at the top of the window belongs to no panel.
constexpr int menuBarHeight = 20;

TEST(EditorLayout, NoTwoPanelsShareAPixelAndAllStandInTheWindowUnderTheMenuBar) {
    const PanelArea window{0, menuBarHeight, EditorWindow::width, EditorWindow::height - menuBarHeight};
    const auto& rows = EditorLayout::rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_TRUE(window.holds(rows[i].area));
        EXPECT_GT(rows[i].area.w, 0);
        EXPECT_GT(rows[i].area.h, 0);
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            EXPECT_FALSE(rows[i].area.overlaps(rows[j].area)) << "and " << rows[j].name;
        }
    }
    // At zoom 1 the canvas shows what the program shows, pixel for pixel.
    EXPECT_EQ(EditorLayout::area("canvas").w, CanvasView::width);
    EXPECT_EQ(EditorLayout::area("canvas").h, CanvasView::height);
}

TEST(EditorLayout, AreasThatShareAPixelOrLeaveTheWindowAreTold) {
    const PanelArea area{10, 10, 20, 20};
    const struct {
        const char* what;
        PanelArea other;
        bool overlaps;
        bool held;
    } cases[] = {
        {"the same", area, true, true},
        {"inside", {15, 15, 5, 5}, true, true},
        {"touching on the right", {30, 10, 5, 5}, false, false},
        {"touching below", {10, 30, 5, 5}, false, false},
        {"one pixel in on the right", {29, 10, 5, 5}, true, false},
        {"one pixel in from above", {10, 5, 5, 6}, true, false},
        {"beside, apart", {40, 40, 5, 5}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(area.overlaps(c.other), c.overlaps);
        EXPECT_EQ(c.other.overlaps(area), c.overlaps);
        EXPECT_EQ(area.holds(c.other), c.held);
    }
}

TEST(EditorLayout, EveryPanelPlacesItsObjectsInsideItsArea) {
    EditorDocument document(DataFiles::inFolder(sampleData.string()));
    const PanelEvents told{[](const EditorDocument::Outcome&) {}, [](const std::string&) {}, [] {}};
    EditorPanels panels(document, nullptr, told,
                        PalettePanel::Events{[](std::size_t) {}, [] {}, [](const std::string&) {}});
    std::vector<DIALOG> dialog;
    PanelBuild into{dialog, [&](int x, int y, int w, const char* text, const std::string&) {
                        dialog.push_back(
                            PlacedObject::make(d_button_proc, x, y, w, 16, const_cast<char*>(text)));
                        return dialog.size() - 1;
                    }};
    for (const EditorLayout::Row& row : EditorLayout::rows()) {
        SCOPED_TRACE(row.name);
        const std::size_t first = dialog.size();
        row.panel(panels).build(into, row.area);
        EXPECT_GT(dialog.size(), first) << "the panel placed nothing";
        for (std::size_t i = first; i < dialog.size(); ++i) {
            const DIALOG& object = dialog[i];
            const PanelArea placed{object.x, object.y, object.w, object.h};
            EXPECT_TRUE(row.area.holds(placed))
                << "object " << i - first << " of the panel, " << object.w << "x" << object.h << " at ("
                << object.x << ", " << object.y << ")";
        }
    }
    // The panels follow the document from everything changed without touching the dialog's size.
    const std::size_t built = dialog.size();
    for (const EditorLayout::Row& row : EditorLayout::rows()) {
        row.panel(panels).refresh(ChangeMask{ChangeMask::everything});
    }
    EXPECT_EQ(dialog.size(), built);
}

} // namespace
} // namespace partsprite
