#pragma once

#include "folder/LoadedFolder.h"
#include "scene/AnimationList.h"
#include "tool/AtlasPacking.h"
#include "tool/SpriteRender.h"
#include "tool/SwapAnimation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

class StagedFile;

/// A texture atlas of a data folder for game engines: every sprite drawn as the program draws it,
/// the program's part swap of sprite 1 and the animations of animations.txt, packed into one RGBA
/// picture and described by JSON in the common "hash" layout (frames with their trim and pivot,
/// top-level animations, and frame tags with each frame's duration in its meta).
class AtlasExport {
public:
    struct Options {
        /// 2 draws as the program does (parts at twice their cell size); 1 keeps every other
        /// pixel of that, in both directions.
        int scale = 2;
        /// Transparent pixels between frames and along the atlas's edges.
        int padding = 0;
        /// Cut each frame to its drawn pixels rather than keep the whole 640x480 frame.
        bool trim = true;
        /// The ids to export; every id of the list when none.
        std::optional<std::vector<std::int32_t>> sprites;
        /// The PNG's file name, as the JSON names it.
        std::string image;
    };

    /// Told how many of `total` drawings are done, now and then while the atlas is made.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    /// One region of the atlas: a sprite of the list, or one picture of the swap.
    struct Region {
        std::int32_t spriteId = 0;
        int swapPicture = -1;
        /// Where the root part stands, in the program's 640x480 frame.
        int rootX = 0;
        int rootY = 0;
        /// The drawn part of the (scaled) frame, and its place in the atlas.
        SpriteRender::Area area;
        AtlasPacking::Place place;
    };

    struct Atlas {
        /// Why nothing was made ("sprite 9 ..."), with `outOfMemory` when memory ran out; empty
        /// when made.
        std::string error;
        bool outOfMemory = false;
        /// What was left out on the way ("animation walk shows sprite 9, which --sprites leaves out").
        std::vector<std::string> notes;
        int width = 0;
        int height = 0;
        int scale = 2;
        std::string json;
        /// What `writePng` draws: every region, and the swap's pictures that some of them show.
        std::vector<Region> regions;
        std::vector<SwapAnimation::Picture> swapPictures;
    };

    /// Lays out the atlas of `folder` (loaded) with `animations` (empty when the folder has none)
    /// and describes it; its pixels are drawn only as `writePng` writes them. Progress counts the
    /// first of the two drawings of each region.
    static Atlas make(LoadedFolder& folder, AnimationList& animations, const Options& options,
                      const Progress& progress);

    /// Draws `atlas`, made from `folder`, into `file` as an 8-bit RGBA PNG, `bandRows` rows at a
    /// time, so that only a band of the atlas is held, not all of it. False when memory ran out
    /// (`file` then fails with the reason) or a write failed. Progress counts the second drawings.
    static bool writePng(const Atlas& atlas, LoadedFolder& folder, StagedFile& file, const Progress& progress,
                         int bandRows = 256);
};

} // namespace partsprite
