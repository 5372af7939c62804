/*
 * Draws the message line as one dialog object whose draw procedure reaches the StatusLine through
 * dp. set and showVariant only store text and mark the object dirty, leaving the drawing to the
 * dialog's next redraw, while drawNow draws at once. The characters per row are worked out from
 * the placed object's width, the variant tag's width and the width of an "m".
 */
#include "editor/StatusLine.h"

#include <algorithm>
#include <utility>

namespace partsprite {

void StatusLine::build(PanelBuild& into, const PanelArea& area) {
    object.place(into.dialog, PlacedObject::make(proc, area.x, area.y, area.w, area.h, this));
}

void StatusLine::set(std::string text) {
    shown = std::move(text);
    object.markDirty();
}

void StatusLine::showVariant(const std::string& variant) {
    std::string tag = variant.empty() ? std::string() : "variant " + variant;
    // The object is marked for a redraw only when the tag really changes.
    if (tag != variantTag) {
        variantTag = std::move(tag);
        object.markDirty();
    }
}

std::size_t StatusLine::charactersPerRow() const {
    // The variant's name keeps its room at the right end.
    const int tagWidth = variantTag.empty() ? 0 : text_length(font, variantTag.c_str()) + 12;
    const int w = (object.isPlaced() ? object.get().w : 0) - tagWidth;
    // With an object 400 wide, no tag and an 8-pixel "m", (400 - 12) / 8 gives 48 characters a
    // row; at least 1 even before the object is placed.
    return static_cast<std::size_t>(std::max(1, (w - 12) / std::max(1, text_length(font, "m"))));
}

bool StatusLine::holds(const std::string& text) const {
    return text.size() <= 2 * charactersPerRow();
}

void StatusLine::drawNow() {
    object.drawNow();
}

int StatusLine::proc(int msg, DIALOG* d, int) {
    if (msg != MSG_DRAW) {
        return D_O_K;
    }
    const auto* line = static_cast<const StatusLine*>(d->dp);
    BITMAP* target = gui_get_screen();
    rectfill(target, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, makecol(24, 24, 30));
    set_clip_rect(target, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1);
    const std::size_t perRow = line->charactersPerRow();
    const std::string& text = line->shown;
    const int colour = makecol(255, 230, 140);
    // Text that fits one row is centred vertically; anything past two rows is not drawn, which
    // holds lets callers check beforehand.
    if (text.size() <= perRow) {
        textout_ex(target, font, text.c_str(), d->x + 6, d->y + 7, colour, -1);
    } else {
        textout_ex(target, font, text.substr(0, perRow).c_str(), d->x + 6, d->y + 2, colour, -1);
        textout_ex(target, font, text.substr(perRow, perRow).c_str(), d->x + 6, d->y + 12, colour, -1);
    }
    if (!line->variantTag.empty()) {
        const int tagX = d->x + d->w - 6 - text_length(font, line->variantTag.c_str());
        textout_ex(target, font, line->variantTag.c_str(), tagX, d->y + 7, makecol(140, 220, 255), -1);
    }
    // The clip goes back to the whole screen so that the objects drawn next are not cut to this
    // one.
    set_clip_rect(target, 0, 0, target->w - 1, target->h - 1);
    return D_O_K;
}

} // namespace partsprite
