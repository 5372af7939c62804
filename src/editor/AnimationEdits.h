#pragma once

#include "editor/AnimationChoice.h"
#include "editor/DocumentEdit.h"
#include "editor/ProposedEdit.h"
#include "editor/Selection.h"
#include "scene/Animation.h"
#include "sprite/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace partsprite {

/// The edits of the animations of animations.txt, worked out from them as they are: animations
/// made, renamed and removed, frames added (of the selected sprite or one picked by id), copied,
/// removed, moved (a place at a time or dragged) and timed (one or several at once), and the
/// direction an animation plays in. Changes
/// nothing itself; the document commits what it proposes, with the Animations panel's choice after
/// it. The edits of the chosen animation or frame refuse themselves when none is chosen. Frames
/// are counted from 0 here and from 1 in the messages, as the panel lists them.
class AnimationEdits {
public:
    /// Reads the animations, the sprite records (for the id of a frame to add), the canvas's
    /// selection and the panel's choice (in range); all must outlive it unchanged.
    AnimationEdits(const std::vector<Animation>& animationRecords, const std::vector<Sprite>& spriteRecords,
                   const Selection& selected, const AnimationChoice& chosen)
        : animations(animationRecords), sprites(spriteRecords), selection(selected), choice(chosen) {}

    /// A new animation of no frames named `name`, after the last, chosen; refused for a name the
    /// loader would not give back or one in use.
    ProposedEdit add(const std::string& name) const;
    /// The chosen animation renamed, refused as `add` refuses.
    ProposedEdit rename(const std::string& name) const;
    /// The chosen animation removed; its neighbour gets chosen.
    ProposedEdit remove() const;
    /// The selected sprite as a frame of `ticks` ticks after the chosen frame (at the end when none
    /// is chosen), chosen; refused at Animation::maxFrames frames, since the file keeps no more.
    ProposedEdit addFrame(std::int64_t ticks = 10) const;
    /// The chosen frame removed.
    ProposedEdit removeFrame() const;
    /// The chosen frame moved one place earlier (`earlier`) or later.
    ProposedEdit moveFrame(bool earlier) const;
    /// The chosen frame given a duration of `ticks` (refused outside 1..65535).
    ProposedEdit setFrameDuration(std::int64_t ticks) const;

    /// Frame `from` of the chosen animation put at place `to` (a drag on the timeline), the others
    /// keeping their order, and chosen; refused for a place outside the frames, no change when they
    /// are the same place.
    ProposedEdit moveFrameTo(int from, int to) const;
    /// A copy of the chosen frame right after it, chosen; refused at Animation::maxFrames frames.
    ProposedEdit duplicateFrame() const;
    /// Frames `frames` of the chosen animation all given `ticks` ticks in one edit, the choice kept;
    /// refused for an empty set, a frame outside the animation or ticks outside 1..65535.
    ProposedEdit setDurations(const std::set<int>& frames, std::int64_t ticks) const;
    /// A frame of the sprite of id `spriteId` (a sprite picked from a list, not the canvas's
    /// selection) for `ticks` ticks, placed and chosen as `addFrame` places it; refused for an id
    /// the sprite list lacks and at Animation::maxFrames frames.
    ProposedEdit addFrameOf(std::int32_t spriteId, std::int64_t ticks = 10) const;
    /// The chosen animation played in `direction` (a word of the file that no player knows is
    /// replaced), the choice kept; no change when it plays so already.
    ProposedEdit setDirection(AnimationDirection direction) const;

    /// The names of the animations with a frame of sprite id `id`, in file order, each once.
    std::vector<std::string> animationsUsing(std::int32_t id) const;
    /// The changes that take every frame of sprite id `id` out of the animations.
    std::vector<DocumentEdit::Change<Animation>> framesRemoved(std::int32_t id) const;

private:
    /// The chosen animation replaced with `changed`, frame `frameAfter` chosen; no change when
    /// they are equal.
    ProposedEdit replaceChosen(const Animation& changed, int frameAfter, std::string message = {}) const;
    /// Why `name` cannot name an animation (as part names, one word and not a number; nor the name
    /// of another animation than `except`), or empty.
    std::string nameProblem(const std::string& name, std::optional<std::size_t> except) const;
    /// A frame of sprite `id` for `ticks` (checked) after the chosen frame, or at the end when none
    /// is chosen; refused at Animation::maxFrames frames. Needs a chosen animation.
    ProposedEdit insertFrame(std::int32_t id, std::uint16_t ticks) const;
    /// Why frame `index` is not one of the chosen animation's, or empty.
    std::string frameProblem(int index) const;

    const std::vector<Animation>& animations;
    const std::vector<Sprite>& sprites;
    const Selection& selection;
    const AnimationChoice& choice;
};

} // namespace partsprite
