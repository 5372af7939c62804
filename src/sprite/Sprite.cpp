#include "sprite/Sprite.h"

#include "platform/ScreenText.h"
#include "sprite/SheetCell.h"

#include <algorithm>
#include <ostream>

namespace partsprite {

std::int32_t Sprite::swapPartId(std::int32_t oldId, std::int32_t newId) {
    const std::size_t inUse = std::min(partCount, maxParts);
    for (std::size_t i = 0; i < inUse; ++i) {
        if (partIds[i] == oldId) {
            partIds[i] = newId;
            return oldId;
        }
    }
    return -1;
}

void Sprite::draw(BITMAP* target, DATAFILE* sheets) {
    const std::size_t inUse = std::min(partCount, maxParts);
    for (std::size_t i = 0; i < inUse; ++i) {
        drawWhiteText(target, "drawing sprites", 100, 400);
        drawSlot(i, target, sheets);
    }
}

void Sprite::drawSlot(std::size_t index, BITMAP* target, DATAFILE* sheets) {
    SpritePart& part = parts[index];
    const int width = part.getWidth();
    const int height = part.getHeight();
    const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * width,
                         static_cast<std::int64_t>(part.getRow()) * height, width, height};
    // Read even when nothing is drawn: a chained read refreshes every slot's stored position.
    const int screenX = part.getX();
    const int screenY = part.getY();
    if (BITMAP* sheet = cell.sourceIn(sheets, part.getSheetIndex(), target)) {
        masked_stretch_blit(sheet, target, static_cast<int>(cell.x), static_cast<int>(cell.y), width, height,
                            screenX, screenY, 2 * width, 2 * height);
    }
}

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
