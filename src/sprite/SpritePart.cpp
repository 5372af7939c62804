/*
 * Derives a part's screen position from its chain of parents and stores the result in the part,
 * and gives parts value equality and a readable printout.
 */
#include "sprite/SpritePart.h"

#include <ostream>

namespace partsprite {

// Each parent up the chain is read the same way first, so it also stores its fresh x; a parent at
// 10 with an offset of -20 gives 65526.
std::uint16_t SpritePart::getX() {
    if (parent != nullptr) {
        // The sum wraps to 16 bits: a part left of a parent near 0 lands far off screen.
        x = static_cast<std::uint16_t>(parent->getX() + xOffset);
    }
    return x;
}

std::uint16_t SpritePart::getY() {
    if (parent != nullptr) {
        y = static_cast<std::uint16_t>(parent->getY() + yOffset);
    }
    return y;
}

bool SpritePart::operator==(const SpritePart& other) const {
    return name == other.name && id == other.id && column == other.column && row == other.row &&
           height == other.height && width == other.width && x == other.x && y == other.y &&
           xOffset == other.xOffset && yOffset == other.yOffset && spareValue == other.spareValue &&
           sheetIndex == other.sheetIndex;
}

// The part is const here, so x and y are printed as last stored, not worked out again from the
// parent.
void PrintTo(const SpritePart& part, std::ostream* out) {
    *out << "{name \"" << part.name << "\", id " << part.id << ", sheet " << part.sheetIndex << ", cell ("
         << part.column << ", " << part.row << ") " << part.width << "x" << part.height << ", at (" << part.x
         << ", " << part.y << "), offset (" << part.xOffset << ", " << part.yOffset << "), spare "
         << part.spareValue << (part.parent != nullptr ? ", linked}" : ", no parent}");
}

} // namespace partsprite
