#pragma once

#include "scene/SpriteAnimation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace partsprite {

class ObservedReader;
class RecordReader;
class RecordWriter;

/// The animations of a data folder: per animation a name, up to ten frames, each a sprite id and
/// a duration in ticks (kept as the frame holder's value). Read and written with the record reader
/// and writer under the same failure rules as the other lists: after a failed read every later
/// number keeps the value read last and every later name is empty, and the count alone decides
/// how many animations are made. Loads never draw or pause: the program does not read the file.
class AnimationList {
public:
    /// Adds animations from the file `fileName`; a missing file adds none.
    void load(const char* fileName);
    /// As load(fileName), reading from `file` (from its next token on).
    void load(RecordReader& file);
    /// The same load, every read told to the reader's observer.
    void load(ObservedReader& file);

    /// Writes the list in file order in the format `load` reads. True when written; on false
    /// `fileName` is as it was.
    bool save(const char* fileName) const;
    /// Writes what `save` writes into `file`, which the caller commits or only reads.
    void write(RecordWriter& file) const;

    std::int32_t count() const { return static_cast<std::int32_t>(animations.size()); }
    bool isEmpty() const { return animations.empty(); }

    /// Animation `index` in file order (0 to count() - 1, unchecked).
    SpriteAnimation& at(std::size_t index) { return animations[index]; }
    const SpriteAnimation& at(std::size_t index) const { return animations[index]; }

    /// The last animation of that name in file order (as the other lists let the later record
    /// win), or null.
    SpriteAnimation* find(const std::string& name);

    /// Adds `animation` at the end.
    void append(const SpriteAnimation& animation) { animations.push_back(animation); }
    /// Inserts `animation` before `index` (at most count()).
    void insert(std::size_t index, const SpriteAnimation& animation);
    /// Removes animation `index` (below count()).
    void remove(std::size_t index);

    /// The duration of frame `index` of `animation` in ticks, as the frame's holder keeps it.
    static std::uint16_t durationOf(const SpriteAnimation& animation, std::size_t index);
    static void setDuration(SpriteAnimation& animation, std::size_t index, std::uint16_t ticks);

    /// The labels that the reads of frame `frame`'s sprite id and duration carry for observers of a
    /// load ("sprite id of frame 1" for frame 0); frames past the tenth share one.
    static const char* spriteIdLabel(std::size_t frame);
    static const char* durationLabel(std::size_t frame);

private:
    template <class Reader> void loadFrom(Reader& file);

    std::vector<SpriteAnimation> animations;
};

} // namespace partsprite
