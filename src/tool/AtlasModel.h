#pragma once

#include "tool/AtlasAnimation.h"
#include "tool/AtlasFrame.h"
#include "tool/AtlasPage.h"
#include "tool/AtlasRegion.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace partsprite {

/// A texture atlas as every export format describes it, and none in particular: its pages, its
/// regions, the frames that show them and the animations made of the frames. Made once by
/// `AtlasExport::make`, then handed to the chosen format.
struct AtlasModel {
    /// At least one once made.
    std::vector<AtlasPage> pages;
    /// 2 draws as the program does; 1 halves every frame.
    int scale = 2;
    /// The picture's pixels to one of the game's units, as engines read meta.scale.
    double resolution = 1.0;
    /// How many times each region's edge pixels are repeated around it in its page.
    int extrude = 0;
    std::vector<AtlasRegion> regions;
    /// Every sprite's frame in file order, then each animation's frames, one after the other.
    std::vector<AtlasFrame> frames;
    std::vector<AtlasAnimation> animations;
    /// The variants exported beside the plain frames, in the order asked; none without.
    std::vector<std::string> variants;

    const AtlasRegion& regionOf(const AtlasFrame& frame) const { return regions[frame.region]; }
    /// The part of the frame's source that its region keeps, from the source's top-left corner
    /// (what engines call the sprite's source size).
    AtlasRect trimOf(const AtlasFrame& frame) const {
        const AtlasRect& box = regionOf(frame).box;
        return {box.x - frame.source.x, box.y - frame.source.y, box.width, box.height};
    }
    /// The frame's region keeps less than its whole source.
    bool trimmed(const AtlasFrame& frame) const { return regionOf(frame).box != frame.source; }
    /// The pivot as a fraction of the source's width and height, as engines take it.
    double pivotFractionX(const AtlasFrame& frame) const {
        return (frame.pivotX - frame.source.x) / frame.source.width;
    }
    double pivotFractionY(const AtlasFrame& frame) const {
        return (frame.pivotY - frame.source.y) / frame.source.height;
    }

    /// The resolution as meta.scale gives it: "1", "2", "1.5".
    std::string resolutionText() const;

    bool operator==(const AtlasModel&) const = default;
};

void PrintTo(const AtlasModel& model, std::ostream* os);

} // namespace partsprite
