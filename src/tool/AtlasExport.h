#pragma once

#include "folder/LoadedFolder.h"
#include "scene/AnimationList.h"
#include "scene/Pivot.h"
#include "tool/AtlasModel.h"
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
/// picture and laid out as an `AtlasModel`, which an `AtlasFormat` then describes.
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
        /// The PNG's file name, as the descriptions beside it name it.
        std::string image;
        /// --pivot: the pivot of every frame, over every other.
        std::optional<Pivot> pivot;
        /// The pivot that pivots.txt gives sprite `id` and the animation `name`, when it gives one
        /// (empty functions: none set); the feet where none is set.
        std::function<std::optional<Pivot>(std::int32_t)> spritePivot;
        std::function<std::optional<Pivot>(const std::string&)> animationPivot;
    };

    /// Told how many of `total` drawings are done, now and then while the atlas is made.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    struct Atlas {
        /// Why nothing was made ("sprite 9 ..."), with `outOfMemory` when memory ran out; empty
        /// when made.
        std::string error;
        bool outOfMemory = false;
        /// What was left out on the way ("animation walk shows sprite 9, which --sprites leaves out").
        std::vector<std::string> notes;
        /// The atlas; `writePng` draws its regions.
        AtlasModel model;
        /// The swap's pictures, which some of the regions show.
        std::vector<SwapAnimation::Picture> swapPictures;
    };

    /// Lays out the atlas of `folder` (loaded) with `animations` (empty when the folder has none)
    /// as its model; its pixels are drawn only as `writePng` writes them. Progress counts the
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
