#pragma once

#include "tool/AtlasAnimation.h"
#include "tool/AtlasFrame.h"
#include "tool/AtlasRegion.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace partsprite {

/// A texture atlas as every export format describes it, and none in particular: the picture's
/// size, its regions, the frames that show them and the animations made of the frames. Made once
/// by `AtlasExport::make`, then handed to the chosen format.
struct AtlasModel {
    /// The picture's file name, as a description beside it names it (no folder).
    std::string image;
    /// The picture's size in pixels.
    int width = 0;
    int height = 0;
    /// 2 draws as the program does; 1 halves every frame.
    int scale = 2;
    /// The size of the frame that every region is trimmed from: the program's 640x480 screen, or
    /// 320x240 at scale 1.
    int sourceWidth = 640;
    int sourceHeight = 480;
    std::vector<AtlasRegion> regions;
    /// Every sprite's frame in file order, then each animation's frames, one after the other.
    std::vector<AtlasFrame> frames;
    std::vector<AtlasAnimation> animations;

    const AtlasRegion& regionOf(const AtlasFrame& frame) const { return regions[frame.region]; }
    /// The region keeps less than its whole source frame.
    bool trimmed(const AtlasRegion& region) const {
        return region.trim != AtlasRect{0, 0, sourceWidth, sourceHeight};
    }

    bool operator==(const AtlasModel&) const = default;
};

void PrintTo(const AtlasModel& model, std::ostream* os);

} // namespace partsprite
