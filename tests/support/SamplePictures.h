#pragma once

#include "data/SpritePartList.h"

#include <allegro.h>

#include <cstdint>
#include <filesystem>

namespace partsprite::test {

/// The bundled sample's pictures, to tell from a screenshot of the program what it shows: the
/// background and the two leg parts that sprite 1's root slot swaps.
class SamplePictures {
public:
    /// A place on the program's 640x480 screen, in pixels.
    struct Point {
        int x;
        int y;
    };

    /// Reads data.dat and charparts.txt from `folder`, the catalogue without its pauses; throws
    /// std::runtime_error when data.dat cannot be read.
    explicit SamplePictures(const std::filesystem::path& folder);
    ~SamplePictures();
    SamplePictures(const SamplePictures&) = delete;
    SamplePictures& operator=(const SamplePictures&) = delete;

    /// Whether `shot` shows the background at its corners and edges, away from where sprites,
    /// status texts and the pointer are drawn.
    bool showsBackground(BITMAP* shot) const;

    /// Whether the lower half of part `partId`'s cell is on `shot` at double size with its corner
    /// at `corner`. The upper half is covered by the torso; a few pixels may be covered by the
    /// mouse pointer.
    bool showsLegs(BITMAP* shot, std::int32_t partId, Point corner) const;

    /// Whether sprite 1 stands on `shot` with its root part's corner at `corner`, on either of the
    /// two legs that the animation swaps.
    bool showsSprite1At(BITMAP* shot, Point corner) const;

private:
    DATAFILE* data = nullptr;
    SpritePartList catalogue;
};

} // namespace partsprite::test
