#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace partsprite {

/// The colour table of a paletted picture, at the 8 bits a channel the file holds them, so that a
/// paletted picture keeps its colours exactly (the library's palettes hold 6 bits a channel).
class PicturePalette {
public:
    /// The most entries a table holds; a larger one in a file has its first 256 kept, since no
    /// index of 8 bits reaches further.
    static constexpr int most = 256;

    /// `format` names the file's kind in the refusal of an index past the table's end.
    explicit PicturePalette(std::string format) : kind(std::move(format)) {}

    /// Appends an entry, unless the table already holds `most`.
    void add(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    int size() const { return count; }
    /// The entry `index`; throws PictureRefusal when the table has no such entry, since a colour
    /// the file does not give would be a guess.
    const std::array<std::uint8_t, 3>& at(unsigned index) const;

private:
    std::array<std::array<std::uint8_t, 3>, most> entries{};
    int count = 0;
    std::string kind;
};

} // namespace partsprite
