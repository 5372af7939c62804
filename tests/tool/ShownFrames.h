#pragma once

#include <allegro.h>
#include <gif_lib.h>

#include <string>
#include <vector>

namespace partsprite::test {

/// The pictures a viewer shows of a decoded GIF, one per image: each image drawn over what the
/// one before left (its transparent pixels leaving that showing), which is then disposed of as
/// the image's control block asks. Where nothing was ever drawn, or a disposal cleared it, the
/// picture holds `nothing`, which no drawn colour equals.
class ShownFrames {
public:
    static constexpr int nothing = -1;

    /// Composes every image of `gif` (read with its pixels, as `decodedGif` reads it); an index
    /// outside its colour table fails the test and shows as `nothing`.
    explicit ShownFrames(const GifFileType* gif);

    int count() const { return static_cast<int>(frames.size()); }
    /// Frame `frame`'s colour at (x, y) as makecol24 makes it, or `nothing`.
    int at(int frame, int x, int y) const;
    /// "(x, y)" of the first pixel at which frame `frame` differs from the 24-bit `picture`,
    /// "sizes differ" when the GIF's screen is not the picture's size, "" when none differs.
    std::string firstDifference(int frame, BITMAP* picture) const;
    /// The pixels at which frame `frame` differs from `picture`; -1 when the sizes differ.
    long differingPixels(int frame, BITMAP* picture) const;

private:
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> frames;
};

} // namespace partsprite::test
