#pragma once

#include "folder/LoadedFolder.h"
#include "scene/AnimationList.h"
#include "scene/CombinedVariant.h"
#include "scene/Figure.h"
#include "scene/Pivot.h"
#include "scene/VariantFigures.h"
#include "sprite/Sprite.h"
#include "tool/AtlasModel.h"
#include "tool/AtlasPacking.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
        /// Transparent pixels between frames and along each page's edges.
        int padding = 0;
        /// How many times each region's edge pixels are repeated around it, so that an engine
        /// sampling past a frame's edge (scaled or between pixels) finds its own colours rather
        /// than its neighbour's; the frames' rectangles stay as they are.
        int extrude = 0;
        /// The most pixels of a page on each side; what one page cannot hold goes on the next.
        int maxSize = AtlasPacking::largestSide;
        /// Pages of power-of-two sides rather than cut to what they hold.
        bool powerOfTwo = false;
        /// What meta.scale tells the engines: how many of the picture's pixels make one of the
        /// game's units (1, the default, is one to one; 2 for art meant to be shown at half size).
        double resolution = 1.0;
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
        /// The variants whose frames and animations follow the plain ones, each under the names of
        /// the plain ones and `/` and its name ("sprite 3/red", "walk/red", "walk/red #0").
        std::vector<CombinedVariant> variants;
        /// The ids to export; every id of the list when none.
        std::optional<std::vector<std::int32_t>> sprites;
        /// The first page's file name, as the descriptions beside it name it; the others are named
        /// after it (`AtlasPage::pictureOf`).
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
        /// The sprite each of them shows, which a variant dresses; only with variants.
        std::vector<Sprite> swapSprites;
        /// The variants' drawings, which a region of a variant draws with: each recoloured or
        /// flipped picture is made once here and serves both drawings of every region.
        std::vector<std::unique_ptr<VariantFigures>> variants;
        /// The sprite of every other region by its id, assembled, in the folder's list (looked up
        /// once, since a lookup walks the list).
        std::unordered_map<std::int32_t, Sprite*> sprites;
    };

    /// Lays out the atlas of `folder` (loaded) with `animations` (empty when the folder has none)
    /// as its model; its pixels are drawn only as `writePng` writes them. Progress counts the
    /// first of the two drawings of each region (made only to trim it). The folder must outlive
    /// the atlas, whose figures cut their cells from its datafile.
    static Atlas make(LoadedFolder& folder, const AnimationList& animations, const Options& options,
                      const Progress& progress);

    /// Draws page `page` of `atlas`, made from `folder`, into `file` as an 8-bit RGBA PNG,
    /// `bandRows` rows at a time, so that only a band of the page is held, not all of it. False
    /// when memory ran out (`file` then fails with the reason) or a write failed. Progress counts
    /// the second drawings, those of earlier pages counted as done.
    static bool writePng(const Atlas& atlas, std::size_t page, LoadedFolder& folder, StagedFile& file,
                         const Progress& progress, int bandRows = 256);
};

} // namespace partsprite
