#include "sprite/Sprite.h"

#include <algorithm>
#include <ostream>

namespace partsprite {

void Sprite::setPartCount(std::uint16_t value) {
    // Clamped rather than rejected: a damaged file then still gives a usable sprite, and no slot or
    // array entry past the tenth is ever reached through the count.
    partCount = std::min(value, maxParts);
}

bool Sprite::operator==(const Sprite& other) const {
    return id == other.id && headerValue1 == other.headerValue1 && x == other.x && y == other.y &&
           headerValue2 == other.headerValue2 && headerValue3 == other.headerValue3 && parts == other.parts &&
           partIds == other.partIds && partXOffsets == other.partXOffsets &&
           partYOffsets == other.partYOffsets && partCount == other.partCount;
}

void PrintTo(const Sprite& sprite, std::ostream* out) {
    *out << "{id " << sprite.id << ", header " << sprite.headerValue1 << "/" << sprite.headerValue2 << "/"
         << sprite.headerValue3 << ", at (" << sprite.x << ", " << sprite.y << "), " << sprite.partCount
         << " in use; slots:";
    // All ten, since copies and comparisons cover the slots past the count too.
    for (std::size_t i = 0; i < Sprite::maxParts; ++i) {
        *out << "\n  " << i << ": part " << sprite.partIds[i] << " at (" << sprite.partXOffsets[i] << ", "
             << sprite.partYOffsets[i] << ") ";
        PrintTo(sprite.parts[i], out);
    }
    *out << "}";
}

} // namespace partsprite
