#pragma once

#include "data/NodeArena.h"
#include "data/SpritePartNode.h"
#include "sprite/SpritePart.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace partsprite {

class ObservedReader;
class RecordReader;
class RecordWriter;

/// The part catalogue: the parts that sprites are built from, loaded from a text file and found
/// by id. Lookups walk from the newest node to the oldest, so of two parts with one id the later
/// one in the file wins. Owns its nodes; not copyable.
class SpritePartList {
public:
    SpritePartList() = default;
    SpritePartList(const SpritePartList&) = delete;
    SpritePartList& operator=(const SpritePartList&) = delete;
    virtual ~SpritePartList();

    /// Adds parts from the file `fileName` until the catalogue holds as many as the file's count
    /// says, drawing "loading spriteParts" and pausing one second before each. Parts after a read
    /// failure take what was read last. A missing file adds nothing and shows nothing.
    void load(const char* fileName);
    /// As load(fileName), reading from `file` (from its next token on) instead of a file of its own.
    void load(RecordReader& file);
    /// The same load, every read told to the reader's observer.
    void load(ObservedReader& file);
    /// Adds a copy of `part` as the newest node, as a load adds a record. Draws nothing.
    void append(const SpritePart& part);
    /// Writes the catalogue, oldest part first (the order of the file it came from), in the format
    /// `load` reads. True when written;
    /// on false `fileName` is as it was. Draws nothing.
    bool save(const char* fileName) const;
    /// Writes what `save` writes into `file`, which the caller commits or only reads.
    void write(RecordWriter& file) const;

    /// The list takes memory for this many nodes at a time.
    static constexpr std::size_t nodesPerBlock = NodeArena<SpritePartNode>::nodesPerBlock;

    std::int32_t count() const { return nodeCount; }
    bool isEmpty() const { return nodeCount == 0; }
    bool contains(std::int32_t id) const;
    /// Position of the newest part with that id, 0 for the newest node; -1 when there is none.
    std::int32_t indexOf(std::int32_t id) const;
    /// The newest part with that id, or null; draws nothing and never pauses. Valid while the
    /// catalogue lives.
    const SpritePart* find(std::int32_t id) const;
    /// Where a lookup finds a part: the newest part with the id asked, or null, and its position
    /// as `indexOf` gives it (-1 with none).
    struct Found {
        const SpritePart* part = nullptr;
        std::int32_t index = -1;
    };
    /// What `find` and `indexOf` give for each of `ids`, in their order, in one walk from the
    /// newest node however many ids are asked (each `find` walks the list once). Draws nothing.
    std::vector<Found> findEach(const std::vector<std::int32_t>& ids) const;
    /// A copy of the newest part with that id. When there is none, draws " SpritePart not found",
    /// pauses one second and returns a default part.
    SpritePart findPart(std::int32_t id) const;

    /// The node added last, or null; follow `older` from it to visit every part. Only read.
    const SpritePartNode* getNewest() const { return newest; }

private:
    /// The one load behind both readers.
    template <class Reader> void loadFrom(Reader& file);
    /// Makes `node` the newest.
    void link(SpritePartNode* node);

    // Nodes are only ever added, and all go together.
    NodeArena<SpritePartNode> nodeMemory;
    SpritePartNode* newest = nullptr;
    std::int32_t nodeCount = 0;
};

} // namespace partsprite
