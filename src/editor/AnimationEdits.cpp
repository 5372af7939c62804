// The Animations panel's edits of the document: animations and their frames, each one step of
// the history through `commit`, as every other edit is.
#include "editor/EditorDocument.h"
#include "scene/AnimationList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace partsprite {

namespace {

struct Frame {
    std::int32_t id = 0;
    std::uint16_t ticks = 0;
};

std::vector<Frame> framesOf(const SpriteAnimation& animation) {
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < animation.getFrameCount(); ++i) {
        frames.push_back(Frame{animation.getFrameId(i), AnimationList::durationOf(animation, i)});
    }
    return frames;
}

// `animation` with `frames` (at most ten) in place of its own.
SpriteAnimation withFrames(const SpriteAnimation& animation, const std::vector<Frame>& frames) {
    SpriteAnimation changed = animation;
    changed.setFrameCount(static_cast<std::uint16_t>(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        changed.setFrameId(i, frames[i].id);
        AnimationList::setDuration(changed, i, frames[i].ticks);
    }
    return changed;
}

bool sameFrames(const SpriteAnimation& a, const SpriteAnimation& b) {
    const std::vector<Frame> x = framesOf(a);
    const std::vector<Frame> y = framesOf(b);
    return a.getName() == b.getName() &&
           std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const Frame& p, const Frame& q) { return p.id == q.id && p.ticks == q.ticks; });
}

} // namespace

void EditorDocument::chooseAnimation(std::optional<std::size_t> index) {
    const std::optional<std::size_t> chosen = index && *index < animations.size() ? index : std::nullopt;
    if (chosen != chosenAnimation || chosenFrame != -1) {
        chosenAnimation = chosen;
        chosenFrame = -1;
        touch(ChangeMask::animations | ChangeMask::selection);
    }
}

void EditorDocument::chooseFrame(int frame) {
    if (!chosenAnimation) {
        return;
    }
    const SpriteAnimation& animation = animations[*chosenAnimation];
    chosenFrame = frame >= 0 && frame < animation.getFrameCount() ? frame : -1;
    touch(ChangeMask::animations | ChangeMask::selection);
    if (chosenFrame < 0) {
        return;
    }
    // The record that the frame's id finds, as the lookup of the animation does.
    const std::int32_t id = animation.getFrameId(static_cast<std::size_t>(chosenFrame));
    for (std::size_t i = sprites.size(); i-- > 0;) {
        if (sprites[i].getId() == id) {
            selectSprite(i);
            return;
        }
    }
}

std::uint16_t EditorDocument::frameDuration(std::size_t index, std::size_t frame) const {
    return AnimationList::durationOf(animations[index], frame);
}

void EditorDocument::keepChoiceInRange() {
    if (chosenAnimation && *chosenAnimation >= animations.size()) {
        chosenAnimation =
            animations.empty() ? std::nullopt : std::optional<std::size_t>(animations.size() - 1);
    }
    if (!chosenAnimation || chosenFrame >= animations[*chosenAnimation].getFrameCount()) {
        chosenFrame = chosenAnimation && animations[*chosenAnimation].getFrameCount() > 0
                          ? animations[*chosenAnimation].getFrameCount() - 1
                          : -1;
    }
}

bool EditorDocument::skipsFile(std::size_t row, const std::string& text) const {
    if (!FolderFiles::rows()[row].optional || disk.holds(row)) {
        return false;
    }
    std::error_code ignored;
    if (std::filesystem::exists(
            std::filesystem::symlink_status(files.*FolderFiles::rows()[row].path, ignored))) {
        return false;
    }
    // What the list of no records writes.
    RecordReader reader = RecordReader::fromText(text);
    std::int32_t count = 0;
    return reader.readSigned(count) && count == 0;
}

EditorDocument::Outcome EditorDocument::commitAnimation(const SpriteAnimation& changed, int frameAfter,
                                                        std::string message) {
    const SpriteAnimation& current = animations[*chosenAnimation];
    if (sameFrames(changed, current)) {
        return Outcome{false, std::move(message)};
    }
    DocumentEdit edit;
    edit.animationChanges.push_back(DocumentEdit::Change<SpriteAnimation>{
        DocumentEdit::Kind::replace, *chosenAnimation, current, changed});
    edit.selectionAfter = selection;
    Outcome outcome = commit(std::move(edit), std::move(message));
    if (outcome.changed) {
        chosenFrame = frameAfter;
        keepChoiceInRange();
    }
    return outcome;
}

namespace {

// Why `name` cannot name an animation: as part names, one word and not a number; nor one in use.
std::string animationNameProblem(const std::vector<SpriteAnimation>& animations, const std::string& name,
                                 std::optional<std::size_t> except) {
    if (std::string problem = EditorDocument::nameProblem(name); !problem.empty()) {
        return problem;
    }
    for (std::size_t i = 0; i < animations.size(); ++i) {
        if (animations[i].getName() == name && (!except || *except != i)) {
            return "an animation named " + name + " exists already";
        }
    }
    return {};
}

} // namespace

EditorDocument::Outcome EditorDocument::newAnimation(const std::string& name) {
    if (std::string problem = animationNameProblem(animations, name, std::nullopt); !problem.empty()) {
        return Outcome{false, problem};
    }
    SpriteAnimation animation;
    animation.setName(name);
    DocumentEdit edit;
    edit.animationChanges.push_back(DocumentEdit::Change<SpriteAnimation>{
        DocumentEdit::Kind::insert, animations.size(), SpriteAnimation(), animation});
    edit.selectionAfter = selection;
    const std::size_t at = animations.size();
    Outcome outcome = commit(std::move(edit), "animation " + name + " added");
    chosenAnimation = at;
    chosenFrame = -1;
    return outcome;
}

EditorDocument::Outcome EditorDocument::renameAnimation(const std::string& name) {
    if (!chosenAnimation) {
        return Outcome{false, "choose an animation first"};
    }
    if (std::string problem = animationNameProblem(animations, name, chosenAnimation); !problem.empty()) {
        return Outcome{false, problem};
    }
    SpriteAnimation renamed = animations[*chosenAnimation];
    renamed.setName(name);
    return commitAnimation(renamed, chosenFrame);
}

EditorDocument::Outcome EditorDocument::deleteAnimation() {
    if (!chosenAnimation) {
        return Outcome{false, "choose an animation first"};
    }
    const std::size_t at = *chosenAnimation;
    DocumentEdit edit;
    edit.animationChanges.push_back(DocumentEdit::Change<SpriteAnimation>{DocumentEdit::Kind::erase, at,
                                                                          animations[at], SpriteAnimation()});
    edit.selectionAfter = selection;
    const std::string name = animations[at].getName();
    Outcome outcome = commit(std::move(edit), "animation " + name + " deleted");
    chooseAnimation(animations.empty() ? std::nullopt
                                       : std::optional<std::size_t>(std::min(at, animations.size() - 1)));
    return outcome;
}

EditorDocument::Outcome EditorDocument::addFrame(std::int64_t ticks) {
    if (!chosenAnimation) {
        return Outcome{false, "choose an animation first"};
    }
    if (!selection.sprite) {
        return Outcome{false, "select the sprite of the frame first"};
    }
    if (ticks < 1 || ticks > 65535) {
        return Outcome{false, "a frame lasts 1 to 65535 ticks"};
    }
    const SpriteAnimation& animation = animations[*chosenAnimation];
    if (animation.getFrameCount() >= SpriteAnimation::maxFrames) {
        return Outcome{false, "an animation holds at most 10 frames: remove one before adding another"};
    }
    std::vector<Frame> frames = framesOf(animation);
    const auto at =
        static_cast<std::size_t>(chosenFrame >= 0 ? chosenFrame + 1 : static_cast<int>(frames.size()));
    const std::int32_t id = sprites[*selection.sprite].getId();
    frames.insert(frames.begin() + static_cast<std::ptrdiff_t>(at),
                  Frame{id, static_cast<std::uint16_t>(ticks)});
    return commitAnimation(withFrames(animation, frames), static_cast<int>(at),
                           "sprite " + std::to_string(id) + " added as frame " + std::to_string(at + 1));
}

EditorDocument::Outcome EditorDocument::removeFrame() {
    if (!chosenAnimation || chosenFrame < 0) {
        return Outcome{false, "choose a frame first"};
    }
    const SpriteAnimation& animation = animations[*chosenAnimation];
    std::vector<Frame> frames = framesOf(animation);
    frames.erase(frames.begin() + chosenFrame);
    return commitAnimation(withFrames(animation, frames),
                           std::min(chosenFrame, static_cast<int>(frames.size()) - 1));
}

EditorDocument::Outcome EditorDocument::moveFrame(bool earlier) {
    if (!chosenAnimation || chosenFrame < 0) {
        return Outcome{false, "choose a frame first"};
    }
    const SpriteAnimation& animation = animations[*chosenAnimation];
    std::vector<Frame> frames = framesOf(animation);
    const int to = chosenFrame + (earlier ? -1 : 1);
    if (to < 0 || to >= static_cast<int>(frames.size())) {
        return Outcome{false, earlier ? "the frame is the first already" : "the frame is the last already"};
    }
    std::swap(frames[static_cast<std::size_t>(chosenFrame)], frames[static_cast<std::size_t>(to)]);
    return commitAnimation(withFrames(animation, frames), to);
}

EditorDocument::Outcome EditorDocument::setFrameDuration(std::int64_t ticks) {
    if (!chosenAnimation || chosenFrame < 0) {
        return Outcome{false, "choose a frame first"};
    }
    if (ticks < 1 || ticks > 65535) {
        return Outcome{false, "a frame lasts 1 to 65535 ticks"};
    }
    const SpriteAnimation& animation = animations[*chosenAnimation];
    std::vector<Frame> frames = framesOf(animation);
    frames[static_cast<std::size_t>(chosenFrame)].ticks = static_cast<std::uint16_t>(ticks);
    return commitAnimation(withFrames(animation, frames), chosenFrame);
}

std::vector<std::string> EditorDocument::animationsUsing(std::int32_t id) const {
    std::vector<std::string> names;
    for (const SpriteAnimation& animation : animations) {
        const std::vector<Frame> frames = framesOf(animation);
        if (std::any_of(frames.begin(), frames.end(), [id](const Frame& frame) { return frame.id == id; }) &&
            std::find(names.begin(), names.end(), animation.getName()) == names.end()) {
            names.push_back(animation.getName());
        }
    }
    return names;
}

std::vector<DocumentEdit::Change<SpriteAnimation>> EditorDocument::framesRemoved(std::int32_t id) const {
    std::vector<DocumentEdit::Change<SpriteAnimation>> removed;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        std::vector<Frame> frames = framesOf(animations[i]);
        const auto kept =
            std::remove_if(frames.begin(), frames.end(), [id](const Frame& frame) { return frame.id == id; });
        if (kept != frames.end()) {
            frames.erase(kept, frames.end());
            removed.push_back(DocumentEdit::Change<SpriteAnimation>{
                DocumentEdit::Kind::replace, i, animations[i], withFrames(animations[i], frames)});
        }
    }
    return removed;
}

} // namespace partsprite
