#pragma once

#include "sprite/SpritePart.h"

#include <allegro.h>

namespace partsprite::bench {

/// What drawing one slot comes down to in the library's terms, read from an assembled slot: the
/// floor that the benchmarks set the project's drawing beside.
struct SlotCall {
    BITMAP* sheet = nullptr;
    int sourceX = 0;
    int sourceY = 0;
    int width = 0;
    int height = 0;
    int screenX = 0;
    int screenY = 0;

    /// The call for `part` (assembled, so its chained position is read) cut from `data`.
    static SlotCall of(SpritePart& part, DATAFILE* data) {
        return SlotCall{static_cast<BITMAP*>(data[part.getSheetIndex()].dat),
                        part.getColumn() * part.getWidth(),
                        part.getRow() * part.getHeight(),
                        part.getWidth(),
                        part.getHeight(),
                        part.getX(),
                        part.getY()};
    }

    /// The one library call: the cell at double size, the mask colour left out.
    void drawOn(BITMAP* target) const {
        masked_stretch_blit(sheet, target, sourceX, sourceY, width, height, screenX, screenY, 2 * width,
                            2 * height);
    }
};

} // namespace partsprite::bench
