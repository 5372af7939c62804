#pragma once

#include "editor/ChangeMask.h"
#include "editor/EditorDocument.h"
#include "editor/PaletteView.h"
#include "editor/PlacedObject.h"
#include "editor/WindowPanel.h"

#include <allegro.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The palette of the catalogue's parts: a click chooses one (it becomes the selected part), a
/// double click adds it to the sprite, the wheel and the arrow keys scroll, and the part under the
/// pointer is named whole, since its thumbnail may cut the name.
class PalettePanel : public WindowPanel {
public:
    /// What the panel tells the window.
    struct Events {
        /// The user chose part `index` by a click.
        std::function<void(std::size_t index)> chosen;
        /// The user double-clicked the chosen part.
        std::function<void()> added;
        /// A text for the status line.
        std::function<void(const std::string&)> tell;
    };

    /// Neither `document` nor `data` (the sheets, at the screen's depth) is owned; both must
    /// outlive the panel.
    PalettePanel(EditorDocument& document, DATAFILE* data, Events events);

    /// Its title, its grid and under it the buttons that put the chosen part into the sprite fill
    /// the area.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Follows the catalogue and the chosen part, which is scrolled into view.
    void refresh(ChangeMask changed) override;
    /// Draws from `sheets` from now on (not owned), as after the datafile was made anew.
    void setData(DATAFILE* sheets);
    /// The part chosen, as an index into the catalogue in file order.
    std::optional<std::size_t> chosen() const { return view.chosen; }

private:
    static int proc(int msg, DIALOG* d, int c);
    int message(int msg, DIALOG* d, int c);

    EditorDocument& document;
    DATAFILE* data;
    Events events;
    PaletteView view;
    PlacedObject object;
    std::optional<std::size_t> hovered;
};

} // namespace partsprite
