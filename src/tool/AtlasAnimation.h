#pragma once

#include "scene/AnimationDirection.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace partsprite {

/// An animation of the atlas: a run of consecutive frames, looped in its direction.
struct AtlasAnimation {
    /// A frame of one turn as engines that know no direction are told to show it.
    struct Shown {
        /// Its index in the model's frames.
        std::size_t frame = 0;
        /// The name it is shown by: its frame's own the first time the turn shows the frame, and one
        /// of its own, "NAME #N" numbered on past the animation's frames, when the turn shows it
        /// again, so that each entry of an engine's list of frames is shown once per turn.
        std::string name;
        /// Whether the turn showed the frame before: its name then names no frame of the model, and
        /// a layout that lists frames by name adds one, of the same region and time.
        bool again = false;

        bool operator==(const Shown&) const = default;
    };

    /// "swap" for the program's part swap of sprite 1, else the name in animations.txt.
    std::string name;
    /// Its first and last frame in file order, indices in the model's frames; `to` is never below
    /// `from`. Frame i of them is named frameName(name, i).
    std::size_t from = 0;
    std::size_t to = 0;
    AnimationDirection direction = AnimationDirection::forward;

    /// The name of frame `index` of the animation `animation`: "NAME #index".
    static std::string frameName(const std::string& animation, std::size_t index);
    /// The frames of one turn in the order it shows them, `from` to `to` played in the direction.
    std::vector<Shown> turn() const;

    bool operator==(const AtlasAnimation&) const = default;
};

void PrintTo(const AtlasAnimation::Shown& shown, std::ostream* os);
void PrintTo(const AtlasAnimation& animation, std::ostream* os);

} // namespace partsprite
