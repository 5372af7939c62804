#pragma once

#include "sprite/SpritePart.h"

#include <allegro.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace partsprite {

/// A composite sprite: an id, three carried header values, a position and up to ten part slots,
/// each with the catalogue id of its part and its offset from the slot before it. Copies are made
/// member by member, so copied slots stay linked to the source's slots until rebuilt.
class Sprite {
public:
    /// The fixed number of part slots; no operation touches more.
    static constexpr std::uint16_t maxParts = 10;

    std::int32_t getId() const { return id; }
    void setId(std::int32_t value) { id = value; }

    /// Carried from the file and back; nothing else reads them.
    std::uint16_t getHeaderValue1() const { return headerValue1; }
    void setHeaderValue1(std::uint16_t value) { headerValue1 = value; }
    std::uint16_t getHeaderValue2() const { return headerValue2; }
    void setHeaderValue2(std::uint16_t value) { headerValue2 = value; }
    std::uint16_t getHeaderValue3() const { return headerValue3; }
    void setHeaderValue3(std::uint16_t value) { headerValue3 = value; }

    /// The sprite's own position; what is drawn follows the root part (slot 0) instead.
    std::uint16_t getX() const { return x; }
    void setX(std::uint16_t value) { x = value; }
    std::uint16_t getY() const { return y; }
    void setY(std::uint16_t value) { y = value; }

    /// Slots in use, 0 to `partCount` - 1. A count above `maxParts` is stored as `maxParts`.
    std::uint16_t getPartCount() const { return partCount; }
    void setPartCount(std::uint16_t value);

    /// The slot `index` (0 to 9, unchecked), to be changed in place.
    SpritePart* getPart(std::size_t index) { return &parts[index]; }
    const SpritePart* getPart(std::size_t index) const { return &parts[index]; }

    /// Entry 0 of the per-slot arrays (ten entries each), to be read or written in place.
    std::int32_t* getPartIds() { return partIds.data(); }
    std::int32_t* getPartXOffsets() { return partXOffsets.data(); }
    std::int32_t* getPartYOffsets() { return partYOffsets.data(); }
    const std::int32_t* getPartIds() const { return partIds.data(); }
    const std::int32_t* getPartXOffsets() const { return partXOffsets.data(); }
    const std::int32_t* getPartYOffsets() const { return partYOffsets.data(); }

    /// Stores one array entry (index 0 to 9, unchecked); the slots see it when next rebuilt.
    void setPartId(std::size_t index, std::int32_t value) { partIds[index] = value; }
    void setPartXOffset(std::size_t index, std::int32_t value) { partXOffsets[index] = value; }
    void setPartYOffset(std::size_t index, std::int32_t value) { partYOffsets[index] = value; }

    /// Rebuilds the slots in use from the catalogue: each gets a copy of the part with its id
    /// (a default part, after the catalogue's message and pause, when the id is missing), the low
    /// 16 bits of its offsets, and the slot before it as parent. The root part thus stands where
    /// the catalogue part stands. Slots past the tenth are never touched, whatever `partCount` is.
    /// `catalogue` is the part catalogue (SpritePartList); the sprite model names no list, since
    /// the lists are read into sprites, not the other way round.
    template <class Catalogue> void assemble(const Catalogue& catalogue) {
        assembleWith([&catalogue](std::int32_t partId) { return catalogue.findPart(partId); });
    }
    /// As `assemble`, but a missing id gives the default part without the message and the pause:
    /// for callers that show what the program would draw and mark missing parts themselves.
    template <class Catalogue> void assembleQuietly(const Catalogue& catalogue) {
        assembleWith([&catalogue](std::int32_t partId) {
            const SpritePart* found = catalogue.find(partId);
            return found != nullptr ? *found : SpritePart();
        });
    }

    /// Replaces the first `oldId` among the part ids in use by `newId`; the slots show it at the
    /// next assembly. Returns `oldId`, or -1 when no id in use matched.
    std::int32_t swapPartId(std::int32_t oldId, std::int32_t newId);

    /// Draws the slots in use in slot order onto `target`, each at double its cell size at its
    /// chained position, the sheet's mask colour left out; draws "drawing sprites" once per slot.
    /// A slot whose sheet entry is missing or not a bitmap, or whose cell leaves the sheet, gets
    /// its text but no picture.
    void draw(BITMAP* target, DATAFILE* sheets);

    /// Draws the picture of slot `index` (0 to 9, unchecked) as `draw` does, without the text:
    /// for callers that compose sprites without the program's status texts.
    void drawSlot(std::size_t index, BITMAP* target, DATAFILE* sheets);

    /// Compares every value: all ten slots (as SpritePart compares them) and all ten entries of
    /// each array, whatever `partCount` is.
    bool operator==(const Sprite& other) const;

    /// Prints every value, all ten slots and all ten entries of each array.
    friend void PrintTo(const Sprite& sprite, std::ostream* out);

private:
    /// The one assembly behind both forms; `lookup` turns a part id into the part to copy.
    template <class Lookup> void assembleWith(Lookup lookup) {
        const std::size_t inUse = std::min(partCount, maxParts);
        for (std::size_t i = 0; i < inUse; ++i) {
            SpritePart& slot = parts[i];
            slot = lookup(partIds[i]);
            slot.setXOffset(static_cast<std::int16_t>(partXOffsets[i]));
            slot.setYOffset(static_cast<std::int16_t>(partYOffsets[i]));
            if (i > 0) {
                slot.setParent(&parts[i - 1]);
            }
        }
    }

    std::int32_t id = 1;
    std::uint16_t headerValue1 = 0;
    std::uint16_t x = 100;
    std::uint16_t y = 100;
    std::uint16_t headerValue2 = 32;
    std::uint16_t headerValue3 = 32;
    std::array<SpritePart, maxParts> parts;
    // Zero, so that a sprite that was never loaded (such as the one a missed lookup hands out)
    // still holds defined ids and offsets.
    std::array<std::int32_t, maxParts> partIds{};
    std::array<std::int32_t, maxParts> partXOffsets{};
    std::array<std::int32_t, maxParts> partYOffsets{};
    std::uint16_t partCount = 1;
};

/// Declared here as well so that it can be named outside the class.
void PrintTo(const Sprite& sprite, std::ostream* out);

} // namespace partsprite
