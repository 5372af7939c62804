#pragma once

#include "folder/LoadedFolder.h"
#include "scene/AnimationList.h"
#include "scene/Figure.h"
#include "scene/Pivot.h"
#include "tool/AtlasModel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace partsprite {

class StagedFile;

/// A texture atlas of a data folder for game engines: every sprite drawn in figure space (its parts
/// where its chain of offsets puts them from its root part, none lost to the program's screen),
/// the program's part swap of sprite 1 and the animations of animations.txt, packed into one RGBA
/// picture and laid out as an `AtlasModel`, which an `AtlasFormat` then describes. A sprite's own
/// frame is its figure's bounds (the union of its parts' rectangles); all frames of an animation
/// share the union of its poses' bounds and one pivot, so that the figure stands still in it.
class AtlasExport {
public:
    struct Options {
        /// 2 draws as the program does (parts at twice their cell size); 1 keeps every other
        /// pixel of that, in both directions: those of even figure coordinates, whatever the
        /// frame, so that the frames of an animation keep the same pixels of each pose.
        int scale = 2;
        /// Transparent pixels between frames and along the atlas's edges.
        int padding = 0;
        /// Cut each frame to its drawn pixels rather than keep the whole untrimmed frame.
        bool trim = true;
        /// The program's part swap of sprite 1 as the animation "swap", when the folder has what
        /// it swaps.
        bool swap = true;
        /// --pivot: the pivot of every frame, over every other.
        std::optional<Pivot> pivot;
        /// The author's pivot of a sprite's own frame and of an animation's frames (the swap's
        /// name is "swap"), as pivots.txt gives them; an empty function or none given: the feet.
        std::function<std::optional<Pivot>(std::int32_t)> spritePivot;
        std::function<std::optional<Pivot>(const std::string&)> animationPivot;
        /// The ids to export; every id of the list when none.
        std::optional<std::vector<std::int32_t>> sprites;
        /// The PNG's file name, as the descriptions beside it name it.
        std::string image;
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
        /// The swap's figures, which the regions of a `swapPicture` show.
        std::vector<Figure> swapFigures;
        /// The sprite of every other region by its id, assembled, in the folder's list (looked up
        /// once, since a lookup walks the list).
        std::unordered_map<std::int32_t, Sprite*> sprites;
    };

    /// Lays out the atlas of `folder` (loaded) with `animations` (empty when the folder has none)
    /// as its model; its pixels are drawn only as `writePng` writes them. Progress counts the
    /// first of the two drawings of each region (made only to trim it). The folder must outlive
    /// the atlas, whose figures cut their cells from its datafile.
    static Atlas make(LoadedFolder& folder, AnimationList& animations, const Options& options,
                      const Progress& progress);

    /// Draws `atlas`, made from `folder`, into `file` as an 8-bit RGBA PNG, `bandRows` rows at a
    /// time, so that only a band of the atlas is held, not all of it. False when memory ran out
    /// (`file` then fails with the reason) or a write failed. Progress counts the second drawings.
    static bool writePng(const Atlas& atlas, LoadedFolder& folder, StagedFile& file, const Progress& progress,
                         int bandRows = 256);
};

} // namespace partsprite
