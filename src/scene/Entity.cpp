/*
 * Turns an entity's world position into a screen corner and draws its picture and name there. The
 * view origin is kept as whole 32-pixel tiles plus a pixel remainder. The corner is position less
 * origin less one size, computed in 64 bits, and nothing is drawn when it does not fit an int. The
 * picture is cut from a sheet cell through SheetCell and stretched to double size, so it is
 * centred on the position.
 */
#include "scene/Entity.h"

#include "platform/ScreenText.h"
#include "sprite/SheetCell.h"

#include <limits>
#include <ostream>

namespace partsprite {

namespace {

// Width and height of a tile. Both the origin split and the screen corners use it.
constexpr std::int32_t tileSize = 32;

// Floor division, so that -1 is tile -1 and pixel 31 rather than tile 0 and pixel -1.
std::int32_t wholeTiles(std::int32_t world) {
    const std::int64_t wide = world;
    // Computed in 64 bits so that negating the lowest 32-bit value cannot overflow. -33 gives tile
    // -2 and -32 gives tile -1.
    const std::int64_t tiles = wide >= 0 ? wide / tileSize : -((-wide + tileSize - 1) / tileSize);
    return static_cast<std::int32_t>(tiles);
}

bool fitsInt(std::int64_t value) {
    // Guards the int arguments of the drawing calls.
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

void Entity::setViewOrigin(std::int32_t worldX, std::int32_t worldY) {
    viewTileX = wholeTiles(worldX);
    // The remainder is always 0 to 31: 100 gives tile 3 and pixel 4, and -33 gives pixel 31.
    viewPixelX = static_cast<std::int32_t>(worldX - static_cast<std::int64_t>(viewTileX) * tileSize);
    viewTileY = wholeTiles(worldY);
    viewPixelY = static_cast<std::int32_t>(worldY - static_cast<std::int64_t>(viewTileY) * tileSize);
}

bool Entity::overlaps(Entity other) const {
    // In 64 bits, so that a box at the end of the 32-bit range does not wrap round to the start.
    const auto right = [](const Entity& e) { return static_cast<std::int64_t>(e.x) + e.width - 1; };
    const auto bottom = [](const Entity& e) { return static_cast<std::int64_t>(e.y) + e.height - 1; };
    // Boxes miss only when one lies wholly right of or below the other. Boxes at x 0 and x 32,
    // both 32 wide, touch and do not overlap.
    return !(x > right(other) || y > bottom(other) || other.x > right(*this) || other.y > bottom(*this));
}

std::int64_t Entity::left() const {
    // Example: x 100, width 32, tile 1, pixel 4 gives 100 - 32 - 4 - 32 = 32. The doubled picture
    // then spans 32 to 95, centred on the position's screen point 64.
    return static_cast<std::int64_t>(x) - static_cast<std::int64_t>(tileSize) * viewTileX - viewPixelX -
           width;
}

std::int64_t Entity::top() const {
    return static_cast<std::int64_t>(y) - static_cast<std::int64_t>(tileSize) * viewTileY - viewPixelY -
           height;
}

void Entity::draw(BITMAP* target) const {
    // Kept in 64 bits so that column times width cannot wrap. The default cell (32, 32) of size 32
    // starts at (1024, 1024).
    const SheetCell cell{static_cast<std::int64_t>(cellColumn) * width,
                         static_cast<std::int64_t>(cellRow) * height, width, height};
    BITMAP* sheet = cell.sourceIn(sheets, sheetIndex, target);
    const std::int64_t screenX = left();
    const std::int64_t screenY = top();
    // A null source means there is nothing to cut. The corner is checked before the casts below
    // narrow it.
    if (sheet == nullptr || !fitsInt(screenX) || !fitsInt(screenY)) {
        return;
    }
    // Masked, so pixels of the mask colour leave the target untouched.
    masked_stretch_blit(sheet, target, static_cast<int>(cell.x), static_cast<int>(cell.y), width, height,
                        static_cast<int>(screenX), static_cast<int>(screenY), 2 * width, 2 * height);
}

void Entity::drawName(BITMAP* target) const {
    const std::int64_t screenX = left();
    const std::int64_t screenY = top();
    if (fitsInt(screenX) && fitsInt(screenY)) {
        // Drawn at the same corner as the picture.
        drawWhiteText(target, name.c_str(), static_cast<int>(screenX), static_cast<int>(screenY));
    }
}

void PrintTo(const Entity& entity, std::ostream* out) {
    *out << "Entity{name \"" << entity.name << "\", at (" << entity.x << ", " << entity.y << "), "
         << entity.width << "x" << entity.height << ", cell (" << entity.cellColumn << ", " << entity.cellRow
         << ") of sheet " << entity.sheetIndex << ", values A-H " << entity.valueA << " " << entity.valueB
         << " " << entity.valueC << " " << entity.valueD << " " << entity.valueE << " " << entity.valueF
         << " " << entity.valueG << " " << entity.valueH << ", view tiles (" << entity.viewTileX << ", "
         << entity.viewTileY << ") pixels (" << entity.viewPixelX << ", " << entity.viewPixelY << ")}";
}

} // namespace partsprite
