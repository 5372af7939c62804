#pragma once

#include "editor/ChangeMask.h"
#include "editor/PanelArea.h"
#include "editor/PanelBuild.h"

namespace partsprite {

/// One panel of the editor's window: it places its objects in the area the layout gives it and
/// follows the document's changes. The window builds and refreshes every panel of EditorLayout in
/// the table's order, so that a new panel is its class and one row there.
class WindowPanel {
public:
    virtual ~WindowPanel() = default;

    /// Adds the panel's objects to `into`, every one of them within `area`.
    virtual void build(PanelBuild& into, const PanelArea& area) = 0;
    /// Brings the panel in line with the document after the changes `changed` names.
    virtual void refresh(ChangeMask changed) = 0;

protected:
    WindowPanel() = default;
    WindowPanel(const WindowPanel&) = default;
    WindowPanel& operator=(const WindowPanel&) = default;
};

} // namespace partsprite
