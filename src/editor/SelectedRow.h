#pragma once

#include <allegro.h>

namespace partsprite {

/// The chosen row of a list of the library's dialog manager, drawn so that it reads at a glance:
/// dark text on the yellow that marks what is chosen on the canvas and the sheet view too. The
/// library draws that row in the list's own two colours swapped, a bar as light as the text of
/// the other rows with a dotted focus line through the top and bottom rows of its letters.
struct SelectedRow {
    /// The bar's colour and the text's, at the colour depth of the screen in use.
    static int barColour();
    static int textColour();
    /// Draws the chosen row (`d->d1`) of list `d`, a `d_list_proc` object whose rows come from its
    /// `dp` as the library's lists ask them, over what the library drew; nothing when no row is
    /// chosen or the chosen one is scrolled out of view. Draws on `gui_get_screen()`.
    static void draw(const DIALOG* d);
};

} // namespace partsprite
