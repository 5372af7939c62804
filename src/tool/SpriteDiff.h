#pragma once

#include <allegro.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace partsprite {

class LoadedFolder;

/// What a change of the data does to the sprites: every sprite id of two data folders, drawn
/// from each as the program draws it, and a contact sheet of those that differ.
class SpriteDiff {
public:
    using Picture = std::unique_ptr<BITMAP, void (*)(BITMAP*)>;

    /// Ids in ascending order.
    struct Result {
        std::vector<std::int32_t> added;   ///< only the new folder has them
        std::vector<std::int32_t> removed; ///< only the old folder has them
        std::vector<std::int32_t> changed; ///< both have them, and they draw differently
        /// One row per sprite that differs: the old picture, the new one, and the new one with
        /// the changed pixels marked, each cropped to where either draws or differs. When nothing
        /// differs, a picture that says so. Null when out of memory.
        Picture sheet{nullptr, destroy_bitmap};

        bool differs() const { return !added.empty() || !removed.empty() || !changed.empty(); }
    };

    /// The colour changed pixels are marked with; the rest of the marked picture is dimmed.
    static constexpr int markRed = 255;

    /// Compares the sprites of `before` and `after`, both loaded. Where a folder gives one id
    /// twice, the record the program finds (the later one in the file) is drawn.
    static Result compare(LoadedFolder& before, LoadedFolder& after);
};

} // namespace partsprite
