#pragma once

#include "data/AnimationList.h"
#include "tool/LoadedFolder.h"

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

    struct Atlas {
        /// Why nothing was made ("sprite 9 ..."), with `outOfMemory` when memory ran out; empty
        /// when made.
        std::string error;
        bool outOfMemory = false;
        /// What was left out on the way ("animation walk shows sprite 9, which --sprites leaves out").
        std::vector<std::string> notes;
        int width = 0;
        int height = 0;
        /// Rows top to bottom, 4 bytes a pixel (red, green, blue, alpha).
        std::vector<std::uint8_t> rgba;
        std::string json;
    };

    /// Makes the atlas of `folder` (loaded) with `animations` (empty when the folder has none).
    static Atlas make(LoadedFolder& folder, AnimationList& animations, const Options& options,
                      const Progress& progress);

    /// Writes `atlas` as an 8-bit RGBA PNG into `file`; false when a write failed.
    static bool writePng(const Atlas& atlas, StagedFile& file);
};

} // namespace partsprite
