#pragma once

#include <allegro.h>

namespace partsprite {

/// Draws `text` in white in the library's font with its top-left corner at (x, y), the way the
/// library's textout does (the current text background mode included). Does nothing when
/// `target` is null, which is what `screen` is before a graphics mode is set.
void drawWhiteText(BITMAP* target, const char* text, int x, int y);

} // namespace partsprite
