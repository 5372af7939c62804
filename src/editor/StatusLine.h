#pragma once

#include "editor/PlacedObject.h"
#include "editor/WindowPanel.h"

#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

namespace partsprite {

/// The window's bottom line: what the last action did or why it did nothing, in two rows of as
/// many characters as fit, and at its right end, while the views show a variant, its name.
class StatusLine : public WindowPanel {
public:
    /// Its one object fills the area.
    void build(PanelBuild& into, const PanelArea& area) override;
    /// Shows what it is told, not what the document holds.
    void refresh(ChangeMask) override {}
    /// Shows `text`, drawn with the dialog's next redraw.
    void set(std::string text);
    const std::string& text() const { return shown; }
    /// Whether the two rows hold `text` whole.
    bool holds(const std::string& text) const;
    /// Names `variant` at the right end from now on ("variant red"); empty: the plain figure, no name.
    void showVariant(const std::string& variant);
    const std::string& variantShown() const { return variantTag; }
    /// Draws it at once, for use while the dialog waits (a drag).
    void drawNow();

private:
    static int proc(int msg, DIALOG* d, int c);
    std::size_t charactersPerRow() const;

    PlacedObject object;
    std::string shown;
    std::string variantTag;
};

} // namespace partsprite
