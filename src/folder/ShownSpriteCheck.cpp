#include "folder/ShownSpriteCheck.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace partsprite {

namespace {

using Severity = Finding::Severity;

// Where the program's swap puts slot 1 of sprite 1: (8, -40) at one swap, x back to 0 at the next.
constexpr std::size_t swappedSlot = 1;
constexpr std::int16_t swapX = 8;
constexpr std::int16_t swapY = -40;
constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

std::string point(long long x, long long y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

} // namespace

ShownSpriteCheck::ShownSpriteCheck(const SpritePartList& parts, const Sprite& shown) {
    const std::size_t inUse = std::min<std::size_t>(shown.getPartCount(), Sprite::maxParts);
    std::vector<std::int32_t> ids(shown.getPartIds(), shown.getPartIds() + inUse);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // One walk of a catalogue that may hold millions of parts, not one per slot.
    for (const SpritePartList::Found& found : parts.findEach(ids)) {
        if (found.part != nullptr) {
            catalogue.append(*found.part);
        }
    }
}

void ShownSpriteCheck::check(TextReview& review, const Sprite& shown, std::size_t offset) const {
    if (shown.getPartCount() > swappedSlot) {
        // Only the low 16 bits reach the part, and those are what the swap's values are set against.
        const auto x = static_cast<std::int16_t>(shown.getPartXOffsets()[swappedSlot]);
        const auto y = static_cast<std::int16_t>(shown.getPartYOffsets()[swappedSlot]);
        if (y != swapY || (x != swapX && x != 0)) {
            review.add(Severity::warning, offset,
                       "slot 1 of sprite 1 at offset " + point(x, y) +
                           " shows only until the first swap: the program then puts slot 1 at (8, -40) and "
                           "(0, -40)",
                       TextReview::Order::shownSprite);
        }
    }
    Sprite placed;
    placed = shown;
    placed.assembleQuietly(catalogue);
    // The signed chain beside the drawn one: positions are 16 bits without sign, so a slot above
    // or left of the screen wraps far past its other edge and is not drawn at all.
    long long chainX = 0;
    long long chainY = 0;
    for (std::uint16_t i = 0; i < placed.getPartCount(); ++i) {
        SpritePart& part = *placed.getPart(i);
        if (i == 0) {
            chainX = part.getX();
            chainY = part.getY();
        } else {
            chainX += part.getXOffset();
            chainY += part.getYOffset();
        }
        const int drawnX = part.getX();
        const int drawnY = part.getY();
        const int width = 2 * part.getWidth();
        const int height = 2 * part.getHeight();
        if (width == 0 || height == 0) {
            continue;
        }
        const bool wholly = drawnX >= screenWidth || drawnY >= screenHeight;
        const bool partly = drawnX + width > screenWidth || drawnY + height > screenHeight;
        if (!wholly && !partly) {
            continue;
        }
        std::string message = "slot " + std::to_string(i) + " of sprite 1 (part " +
                              std::to_string(placed.getPartIds()[i]) + ", " + std::to_string(width) + "x" +
                              std::to_string(height) + " on the screen) lies at " + point(chainX, chainY) +
                              (wholly ? ", wholly" : ", partly") +
                              " outside the 640x480 screen where the program shows sprite 1 at start";
        if (chainX < 0 || chainY < 0) {
            message += ": positions are 16 bits without sign, so it is drawn at " + point(drawnX, drawnY) +
                       ", out of sight (export and render --figure draw it in its place)";
        } else {
            message += wholly ? ": it is not drawn" : ": what lies past the edge is cut off";
        }
        review.add(Severity::warning, offset, message, TextReview::Order::shownSprite);
    }
}

} // namespace partsprite
