#pragma once

#include "editor/CanvasPanel.h"
#include "editor/EditorDocument.h"
#include "editor/FindingsPanel.h"
#include "editor/PalettePanel.h"
#include "editor/PanelEvents.h"
#include "editor/PartFieldsPanel.h"
#include "editor/SheetFieldsPanel.h"
#include "editor/SlotFieldsPanel.h"
#include "editor/SpriteHeaderPanel.h"
#include "editor/SpriteListPanel.h"
#include "editor/StatusLine.h"
#include "editor/TimelinePanel.h"
#include "editor/UsedByPanel.h"

#include <allegro.h>

#include <utility>

namespace partsprite {

/// The panels of the editor's window, each placed by its row of EditorLayout. Neither the
/// document nor the datafile (the sheets, at the screen's depth) is owned; both must outlive them.
struct EditorPanels {
    EditorPanels(EditorDocument& document, DATAFILE* data, const PanelEvents& told,
                 PalettePanel::Events chosen)
        : spriteList(document), header(document, told), canvas(document, data, told), slot(document, told),
          palette(document, data, std::move(chosen)), timeline(document, canvas, told), findings(document),
          part(document, told), sheetFields(canvas), usedBy(document) {}

    SpriteListPanel spriteList;
    SpriteHeaderPanel header;
    CanvasPanel canvas;
    SlotFieldsPanel slot;
    PalettePanel palette;
    TimelinePanel timeline;
    FindingsPanel findings;
    PartFieldsPanel part;
    SheetFieldsPanel sheetFields;
    UsedByPanel usedBy;
    StatusLine status;
};

} // namespace partsprite
