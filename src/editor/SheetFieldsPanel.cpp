/*
 * Places the canvas's sheet fields at the area's corner and a 112-pixel button flush with its
 * right edge.
 */
#include "editor/SheetFieldsPanel.h"

namespace partsprite {

void SheetFieldsPanel::build(PanelBuild& into, const PanelArea& area) {
    canvas.buildSheetFields(into.dialog, area.x, area.y + 2);
    constexpr int buttonWidth = 112;
    into.button(area.x + area.w - buttonWidth, area.y, buttonWidth, "Sheets (S)", "&Sheets or sprite");
}

} // namespace partsprite
