/*
 * Works out each animation edit from read-only references to the animations, sprites, canvas
 * selection and panel choice, and returns it as a ProposedEdit holding a DocumentEdit, a message
 * and the choice that should follow. Edits to the chosen animation copy it, change the copy's
 * frames through withFrames, and go through replaceChosen. replaceChosen records a replace change
 * holding the animation before and after, keeps the canvas selection, and refuses when the copy
 * equals the original. Adding and removing whole animations build insert and erase changes
 * directly. The last two methods only query, for code that deletes a sprite.
 */
#include "editor/AnimationEdits.h"

#include "editor/CatalogueEdits.h"

#include <algorithm>
#include <utility>

namespace partsprite {

namespace {

using Frame = AnimationFrame;

// `animation` with `frames` in place of its own.
Animation withFrames(const Animation& animation, std::vector<Frame> frames) {
    Animation changed = animation;
    changed.frames = std::move(frames);
    return changed;
}

// The range of a uint16 without 0, so that the cast made after this check never wraps and no frame
// lasts no time.
bool validTicks(std::int64_t ticks) {
    return ticks >= 1 && ticks <= 65535;
}

constexpr const char* ticksRange = "a frame lasts 1 to 65535 ticks";
constexpr const char* noAnimation = "choose an animation first";
constexpr const char* noFrame = "choose a frame first";
const std::string fullAnimation = "an animation holds at most " + std::to_string(Animation::maxFrames) +
                                  " frames: remove one before adding another";

} // namespace

// The shared catalogue rule runs first, then uniqueness among the animations. `except` lets a
// rename keep its own name: renaming animation 2 to the name it already has skips index 2 and
// passes.
std::string AnimationEdits::nameProblem(const std::string& name, std::optional<std::size_t> except) const {
    if (std::string problem = CatalogueEdits::nameProblem(name); !problem.empty()) {
        return problem;
    }
    for (std::size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].name == name && (!except || *except != i)) {
            return "an animation named " + name + " exists already";
        }
    }
    return {};
}

// Needs a chosen animation, which every caller checks before calling. An unchanged animation gives
// a refusal instead of an empty edit, so nothing trivial enters the history.
ProposedEdit AnimationEdits::replaceChosen(const Animation& changed, int frameAfter,
                                           std::string message) const {
    const Animation& current = animations[*choice.animation];
    if (changed == current) {
        return ProposedEdit::refused(std::move(message));
    }
    DocumentEdit edit;
    edit.animationChanges.push_back(
        DocumentEdit::Change<Animation>{DocumentEdit::Kind::replace, *choice.animation, current, changed});
    edit.selectionAfter = selection;
    return ProposedEdit{std::move(edit), std::move(message), AnimationChoice{choice.animation, frameAfter}};
}

// The new animation is appended, so its index is the old count: with 3 animations it lands at 3
// and is chosen there with no frame.
ProposedEdit AnimationEdits::add(const std::string& name) const {
    if (std::string problem = nameProblem(name, std::nullopt); !problem.empty()) {
        return ProposedEdit::refused(std::move(problem));
    }
    Animation animation;
    animation.name = name;
    DocumentEdit edit;
    // An insert has no earlier value, so a default Animation fills its "before" slot.
    edit.animationChanges.push_back(DocumentEdit::Change<Animation>{
        DocumentEdit::Kind::insert, animations.size(), Animation(), animation});
    edit.selectionAfter = selection;
    return ProposedEdit{std::move(edit), "animation " + name + " added",
                        AnimationChoice{animations.size(), -1}};
}

ProposedEdit AnimationEdits::rename(const std::string& name) const {
    if (!choice.animation) {
        return ProposedEdit::refused(noAnimation);
    }
    if (std::string problem = nameProblem(name, choice.animation); !problem.empty()) {
        return ProposedEdit::refused(std::move(problem));
    }
    Animation renamed = animations[*choice.animation];
    renamed.name = name;
    return replaceChosen(renamed, choice.frame);
}

// The erase change keeps the removed animation whole, so the edit holds everything needed to put
// it back.
ProposedEdit AnimationEdits::remove() const {
    if (!choice.animation) {
        return ProposedEdit::refused(noAnimation);
    }
    const std::size_t at = *choice.animation;
    DocumentEdit edit;
    edit.animationChanges.push_back(
        DocumentEdit::Change<Animation>{DocumentEdit::Kind::erase, at, animations[at], Animation()});
    edit.selectionAfter = selection;
    // The neighbour: the one after it, or the one before when it was the last.
    const std::optional<std::size_t> neighbour =
        animations.size() > 1 ? std::optional<std::size_t>(std::min(at, animations.size() - 2))
                              : std::nullopt;
    return ProposedEdit{std::move(edit), "animation " + animations[at].name + " deleted",
                        AnimationChoice{neighbour, -1}};
}

// The caller must have chosen an animation. The frame goes right after the chosen one, or at the
// end when none is chosen: with 4 frames and frame 1 chosen it goes to 2, and with none chosen to
// 4. The message counts from 1.
ProposedEdit AnimationEdits::insertFrame(std::int32_t id, std::uint16_t ticks) const {
    const Animation& animation = animations[*choice.animation];
    // The file keeps no more; more would be lost on saving.
    if (animation.frames.size() >= Animation::maxFrames) {
        return ProposedEdit::refused(fullAnimation);
    }
    std::vector<Frame> frames = animation.frames;
    const auto at =
        static_cast<std::size_t>(choice.frame >= 0 ? choice.frame + 1 : static_cast<int>(frames.size()));
    frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(at), Frame{id, ticks});
    return replaceChosen(withFrames(animation, std::move(frames)), static_cast<int>(at),
                         "sprite " + std::to_string(id) + " added as frame " + std::to_string(at + 1));
}

// The index is widened to 64 bits before adding 1, so the largest int cannot overflow while the
// message is built.
std::string AnimationEdits::frameProblem(int index) const {
    const auto count = static_cast<int>(animations[*choice.animation].frames.size());
    if (index >= 0 && index < count) {
        return {};
    }
    // Shown counted from 1, as the panel lists the frames.
    return "frame " + std::to_string(static_cast<std::int64_t>(index) + 1) + " is not one of the " +
           std::to_string(count) + (count == 1 ? " frame" : " frames") + " of " +
           animations[*choice.animation].name;
}

// The checks run in this order, so the missing choice is reported before the sprite and the ticks.
// The selected sprite is an index into the sprite records, and its id, not that index, is what the
// frame keeps.
ProposedEdit AnimationEdits::addFrame(std::int64_t ticks) const {
    if (!choice.animation) {
        return ProposedEdit::refused(noAnimation);
    }
    if (!selection.sprite) {
        return ProposedEdit::refused("select the sprite of the frame first");
    }
    if (!validTicks(ticks)) {
        return ProposedEdit::refused(ticksRange);
    }
    return insertFrame(sprites[*selection.sprite].getId(), static_cast<std::uint16_t>(ticks));
}

ProposedEdit AnimationEdits::removeFrame() const {
    if (!choice.animation || choice.frame < 0) {
        return ProposedEdit::refused(noFrame);
    }
    const Animation& animation = animations[*choice.animation];
    std::vector<Frame> frames = animation.frames;
    // The choice is in range, as the constructor requires, so the erase needs no bounds check.
    frames.erase(frames.begin() + choice.frame);
    return replaceChosen(withFrames(animation, std::move(frames)),
                         std::min(choice.frame, static_cast<int>(frames.size()) - 1));
}

// Swaps the chosen frame with its neighbour, and the choice follows the frame to its new place.
ProposedEdit AnimationEdits::moveFrame(bool earlier) const {
    if (!choice.animation || choice.frame < 0) {
        return ProposedEdit::refused(noFrame);
    }
    const Animation& animation = animations[*choice.animation];
    std::vector<Frame> frames = animation.frames;
    const int to = choice.frame + (earlier ? -1 : 1);
    if (to < 0 || to >= static_cast<int>(frames.size())) {
        return ProposedEdit::refused(earlier ? "the frame is the first already"
                                             : "the frame is the last already");
    }
    std::swap(frames[static_cast<std::size_t>(choice.frame)], frames[static_cast<std::size_t>(to)]);
    return replaceChosen(withFrames(animation, std::move(frames)), to);
}

// Setting a frame to the duration it already has gives a copy equal to the original, which
// replaceChosen refuses.
ProposedEdit AnimationEdits::setFrameDuration(std::int64_t ticks) const {
    if (!choice.animation || choice.frame < 0) {
        return ProposedEdit::refused(noFrame);
    }
    if (!validTicks(ticks)) {
        return ProposedEdit::refused(ticksRange);
    }
    const Animation& animation = animations[*choice.animation];
    std::vector<Frame> frames = animation.frames;
    frames[static_cast<std::size_t>(choice.frame)].ticks = static_cast<std::uint16_t>(ticks);
    return replaceChosen(withFrames(animation, std::move(frames)), choice.frame);
}

// Both ends are checked before either is used as an iterator offset.
ProposedEdit AnimationEdits::moveFrameTo(int from, int to) const {
    if (!choice.animation) {
        return ProposedEdit::refused(noAnimation);
    }
    for (const int index : {from, to}) {
        if (std::string problem = frameProblem(index); !problem.empty()) {
            return ProposedEdit::refused(std::move(problem));
        }
    }
    const Animation& animation = animations[*choice.animation];
    std::vector<Frame> frames = animation.frames;
    // A rotation of the span between the two places: the frame lands at `to` and those it passes
    // shift one place towards where it was, keeping their order.
    const auto first = frames.begin();
    // With frames A B C D E, moving 1 to 3 rotates [1, 4) so that C comes first: A C D B E. Moving
    // 3 to 1 rotates [1, 4) so that D comes first: A D B C E. When the two places are equal, the
    // rotation is over one element and changes nothing, so replaceChosen refuses.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    return replaceChosen(withFrames(animation, std::move(frames)), to);
}

// The copy is made by value before insertFrame runs, and it lands at the chosen place + 1. Only a
// real edit gets its message replaced; a refusal at the frame limit keeps the limit's message.
ProposedEdit AnimationEdits::duplicateFrame() const {
    if (!choice.animation || choice.frame < 0) {
        return ProposedEdit::refused(noFrame);
    }
    const Frame copied = animations[*choice.animation].frames[static_cast<std::size_t>(choice.frame)];
    ProposedEdit proposed = insertFrame(copied.spriteId, copied.ticks);
    if (!proposed.edit.empty()) {
        proposed.message = "frame " + std::to_string(choice.frame + 1) + " copied as frame " +
                           std::to_string(choice.frame + 2);
    }
    return proposed;
}

// Every index is written, but one message counts them all. If every frame already lasts `ticks`,
// the result is a refusal with an empty message rather than an edit.
ProposedEdit AnimationEdits::setDurations(const std::set<int>& indices, std::int64_t ticks) const {
    if (!choice.animation) {
        return ProposedEdit::refused(noAnimation);
    }
    if (indices.empty()) {
        return ProposedEdit::refused("choose the frames to time first");
    }
    if (!validTicks(ticks)) {
        return ProposedEdit::refused(ticksRange);
    }
    // The set is ordered, so its ends are the only indices that can fall outside.
    for (const int index : {*indices.begin(), *indices.rbegin()}) {
        if (std::string problem = frameProblem(index); !problem.empty()) {
            return ProposedEdit::refused(std::move(problem));
        }
    }
    const Animation& animation = animations[*choice.animation];
    std::vector<Frame> frames = animation.frames;
    for (const int index : indices) {
        frames[static_cast<std::size_t>(index)].ticks = static_cast<std::uint16_t>(ticks);
    }
    const Animation changed = withFrames(animation, std::move(frames));
    if (changed == animation) {
        return ProposedEdit::refused({}); // they all last that long already
    }
    const std::size_t count = indices.size();
    return replaceChosen(changed, choice.frame,
                         std::to_string(count) + (count == 1 ? " frame" : " frames") + " given " +
                             std::to_string(ticks) + (ticks == 1 ? " tick" : " ticks"));
}

// A linear search by id, since the picked sprite need not be the selected one or at any known
// index.
ProposedEdit AnimationEdits::addFrameOf(std::int32_t spriteId, std::int64_t ticks) const {
    if (!choice.animation) {
        return ProposedEdit::refused(noAnimation);
    }
    if (std::none_of(sprites.begin(), sprites.end(),
                     [spriteId](const Sprite& sprite) { return sprite.getId() == spriteId; })) {
        return ProposedEdit::refused("the sprite list holds no sprite " + std::to_string(spriteId));
    }
    if (!validTicks(ticks)) {
        return ProposedEdit::refused(ticksRange);
    }
    return insertFrame(spriteId, static_cast<std::uint16_t>(ticks));
}

// Changed through Animation::setDirection and then compared, so a direction the animation already
// plays in is refused with an empty message.
ProposedEdit AnimationEdits::setDirection(AnimationDirection direction) const {
    if (!choice.animation) {
        return ProposedEdit::refused(noAnimation);
    }
    Animation changed = animations[*choice.animation];
    changed.setDirection(direction);
    if (changed == animations[*choice.animation]) {
        return ProposedEdit::refused({}); // it plays so already
    }
    return replaceChosen(changed, choice.frame, changed.name + " plays " + directionWord(direction));
}

// A name is added only once, even if two animations share it, and the list keeps file order.
std::vector<std::string> AnimationEdits::animationsUsing(std::int32_t id) const {
    std::vector<std::string> names;
    for (const Animation& animation : animations) {
        const std::vector<Frame>& frames = animation.frames;
        if (std::any_of(frames.begin(), frames.end(),
                        [id](const Frame& frame) { return frame.spriteId == id; }) &&
            std::find(names.begin(), names.end(), animation.name) == names.end()) {
            names.push_back(animation.name);
        }
    }
    return names;
}

// remove_if packs the kept frames at the front and returns where they end, so a result other than
// end() means some frame used the sprite. Only those animations get a replace change, each at its
// own index.
std::vector<DocumentEdit::Change<Animation>> AnimationEdits::framesRemoved(std::int32_t id) const {
    std::vector<DocumentEdit::Change<Animation>> removed;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        std::vector<Frame> frames = animations[i].frames;
        const auto kept = std::remove_if(frames.begin(), frames.end(),
                                         [id](const Frame& frame) { return frame.spriteId == id; });
        if (kept != frames.end()) {
            frames.erase(kept, frames.end());
            removed.push_back(DocumentEdit::Change<Animation>{DocumentEdit::Kind::replace, i, animations[i],
                                                              withFrames(animations[i], std::move(frames))});
        }
    }
    return removed;
}

} // namespace partsprite
