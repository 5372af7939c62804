#include "editor/EditorLayout.h"

#include <cstdlib>
#include <cstring>

namespace partsprite {

const std::array<EditorLayout::Row, EditorLayout::rowCount>& EditorLayout::rows() {
    // Left: the sprites and the selected one's header; middle: the canvas; right: the selected slot
    // and the palette; bottom: the timeline of the chosen animation above the findings, the chosen part with
    // the sheet view's fields and the slots that use it, and the status line across the window.
    static const std::array<Row, rowCount> table{{
        {"sprite list", {4, 20, 182, 360}, [](EditorPanels& p) -> WindowPanel& { return p.spriteList; }},
        {"header values", {4, 392, 182, 112}, [](EditorPanels& p) -> WindowPanel& { return p.header; }},
        {"canvas", {192, 20, 640, 480}, [](EditorPanels& p) -> WindowPanel& { return p.canvas; }},
        {"slot", {838, 20, 182, 120}, [](EditorPanels& p) -> WindowPanel& { return p.slot; }},
        {"palette", {838, 148, 184, 334}, [](EditorPanels& p) -> WindowPanel& { return p.palette; }},
        {"timeline", {4, 506, 560, 144}, [](EditorPanels& p) -> WindowPanel& { return p.timeline; }},
        {"findings", {4, 652, 560, 90}, [](EditorPanels& p) -> WindowPanel& { return p.findings; }},
        {"chosen part", {572, 506, 448, 82}, [](EditorPanels& p) -> WindowPanel& { return p.part; }},
        {"sheet fields", {572, 590, 448, 18}, [](EditorPanels& p) -> WindowPanel& { return p.sheetFields; }},
        {"used by", {572, 612, 448, 130}, [](EditorPanels& p) -> WindowPanel& { return p.usedBy; }},
        {"status line", {0, 746, 1024, 22}, [](EditorPanels& p) -> WindowPanel& { return p.status; }},
    }};
    return table;
}

const PanelArea& EditorLayout::area(const char* name) {
    for (const Row& row : rows()) {
        if (std::strcmp(row.name, name) == 0) {
            return row.area;
        }
    }
    std::abort();
}

} // namespace partsprite
