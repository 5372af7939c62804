#pragma once

#include "scene/Animation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace partsprite {

class ObservedReader;
class RecordReader;
class RecordWriter;

/// The animations of a data folder: per animation a name, a direction and its frames, each a sprite
/// id and a duration in ticks. The file has two forms: the first (a count, then per animation a
/// name and up to ten frames) and the second, which begins "animations 2," and gives each
/// animation a direction word after its name and up to 256 frames. Read and written with the
/// record reader and writer under the same failure rules as the other lists: after a failed read
/// every later number keeps the value read last and every later word is empty, and the count
/// alone decides how many animations are made. Loads never draw or pause: the program does not
/// read the file.
class AnimationList {
public:
    /// The word the second form begins with, and the one version of that form this reads.
    static constexpr const char* formMarker = "animations";
    static constexpr std::int32_t secondFormVersion = 2;

    /// Adds animations from the file `fileName`; a missing file adds none, and so does a second
    /// form of a version other than `secondFormVersion`.
    void load(const char* fileName);
    /// As load(fileName), reading from `file` (from its next token on).
    void load(RecordReader& file);
    /// The same load, every read told to the reader's observer.
    void load(ObservedReader& file);

    /// Writes the list in file order in the format `load` reads: the first form when every
    /// animation plays "forward" and has at most ten frames, else the second. True when written;
    /// on false `fileName` is as it was.
    bool save(const char* fileName) const;
    /// Writes what `save` writes into `file`, which the caller commits or only reads.
    void write(RecordWriter& file) const;

    std::int32_t count() const { return static_cast<std::int32_t>(animations.size()); }
    bool isEmpty() const { return animations.empty(); }

    /// Animation `index` in file order (0 to count() - 1, unchecked).
    Animation& at(std::size_t index) { return animations[index]; }
    const Animation& at(std::size_t index) const { return animations[index]; }

    /// The last animation of that name in file order (as the other lists let the later record
    /// win), or null.
    Animation* find(const std::string& name);
    const Animation* find(const std::string& name) const;

    /// Adds `animation` at the end.
    void append(const Animation& animation) { animations.push_back(animation); }
    /// Inserts `animation` before `index` (at most count()).
    void insert(std::size_t index, const Animation& animation);
    /// Removes animation `index` (below count()).
    void remove(std::size_t index);

    /// The labels that the reads of frame `frame`'s sprite id and duration carry for observers of a
    /// load ("sprite id of frame 1" for frame 0), for the frames an animation keeps (below
    /// Animation::maxFrames).
    static const char* spriteIdLabel(std::size_t frame);
    static const char* durationLabel(std::size_t frame);

private:
    template <class Reader> void loadFrom(Reader& file);

    std::vector<Animation> animations;
};

} // namespace partsprite
