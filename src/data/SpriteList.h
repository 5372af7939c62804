#pragma once

#include "data/SpriteNode.h"
#include "sprite/Sprite.h"

#include <cstdint>
#include <optional>

namespace partsprite {

class ObservedReader;
class RecordReader;
class RecordWriter;

/// The sprites of a run, loaded from a text file and found by id; callers change them in place.
/// Lookups walk from the newest node to the oldest, so of two sprites with one id the later one
/// in the file wins. Owns its nodes; not copyable.
class SpriteList {
public:
    SpriteList() = default;
    SpriteList(const SpriteList&) = delete;
    SpriteList& operator=(const SpriteList&) = delete;
    virtual ~SpriteList();

    /// Adds sprites from the file `fileName` until the list holds as many as the file's count says,
    /// drawing "loading sprites" and pausing one second before each. Sprites after a read failure
    /// take what was read last. A missing file adds nothing and shows nothing.
    void load(const char* fileName);
    /// As load(fileName), reading from `file` (from its next token on) instead of a file of its own.
    void load(RecordReader& file);
    /// The same load, every read told to the reader's observer.
    void load(ObservedReader& file);
    /// Makes every later load keep only the records with `id`: the others are read as ever, with
    /// the count, the texts and the pauses, and let go of, so that a caller after one sprite holds
    /// the records of that one rather than the whole list.
    void keepOnly(std::int32_t id) { onlyId = id; }
    /// Adds a copy of `sprite` as the newest node, as a load adds a record. Draws nothing.
    void append(const Sprite& sprite);
    /// Writes the list, oldest sprite first (the order of the file it came from), in the format
    /// `load` reads. True when written; on
    /// false `fileName` is as it was. Draws nothing.
    bool save(const char* fileName) const;
    /// Writes what `save` writes into `file`, which the caller commits or only reads.
    void write(RecordWriter& file) const;

    std::int32_t count() const { return nodeCount; }
    bool isEmpty() const { return nodeCount == 0; }
    bool contains(std::int32_t id) const;
    /// Position of the newest sprite with that id, 0 for the newest node; -1 when there is none.
    std::int32_t indexOf(std::int32_t id) const;
    /// The stored sprite with that id, to be changed in place. Draws "looking for id  source:<id>"
    /// on every call; on a miss draws " Sprite not found", pauses one second and returns the list's
    /// spare sprite, reset to the defaults (valid until the next miss or the list's end).
    Sprite& findSprite(std::int32_t id);
    /// As findSprite, but returns the node, or null on a miss (after the same message and pause).
    SpriteNode* findNode(std::int32_t id);

    /// The node added last, or null; follow `older` from it to visit every sprite. Draws nothing.
    SpriteNode* getNewest() { return newest; }
    const SpriteNode* getNewest() const { return newest; }

private:
    /// The one load behind both readers.
    template <class Reader> void loadFrom(Reader& file);

    SpriteNode* newest = nullptr;
    std::int32_t nodeCount = 0;
    std::optional<std::int32_t> onlyId;
    Sprite missSprite;
};

} // namespace partsprite
