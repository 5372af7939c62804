#pragma once

#include <cstddef>
#include <string>

namespace partsprite::test {

/// The text of a sprite list of `count` sprites with ids 1 to `count` in file order, so sprite 1
/// is the oldest node and the last one a lookup reaches. Each holds `partsPerSprite` parts with
/// part ids 1 to 7 in turn and offsets that keep a chain of ten on a 640x480 screen, slot 1 where
/// the program's swap puts it, so that the check finds nothing in a sprite 1 of them.
std::string spriteListText(int count, int partsPerSprite);

/// The text of a sprite list of `count` sprites of ten of the sample's seven parts, each a pixel or
/// two off the one before in a pattern that differs from sprite to sprite, so that every sprite
/// draws a picture of its own and all stay small.
std::string jitteredSpriteListText(int count);

/// The text of a part catalogue of `count` parts with ids 1 to `count`, each a cell of sheet 3.
std::string catalogueText(int count);

/// How many numbers `text` holds: in both formats every number is followed by one comma, and
/// names hold none.
std::size_t numbersIn(const std::string& text);

} // namespace partsprite::test
