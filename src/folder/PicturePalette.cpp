/*
 * Keeps up to 256 colours in the order added, dropping any beyond; looking one up past those added
 * throws a refusal naming the file's kind rather than returning the zeroed entry behind it.
 */
#include "folder/PicturePalette.h"

#include "folder/PictureRefusal.h"

namespace partsprite {

void PicturePalette::add(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (count < most) {
        entries[static_cast<std::size_t>(count++)] = {r, g, b};
    }
}

const std::array<std::uint8_t, 3>& PicturePalette::at(unsigned index) const {
    if (index >= static_cast<unsigned>(count)) {
        throw PictureRefusal("a pixel of the " + kind + " uses colour " + std::to_string(index) +
                             " of a palette of " + std::to_string(count));
    }
    return entries[index];
}

} // namespace partsprite
