#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace partsprite {

/// The memory of a list's nodes, taken `nodesPerBlock` nodes at a time and given back all
/// together when the arena goes; nodes are made here and never freed one by one. The arena does
/// not destroy the nodes: their owner does, before the arena goes.
///
/// Written for the lists rather than taken from <memory_resource>: a load makes one node per
/// record, and an allocation each cost a load a fifth of its time; the standard's monotonic
/// resource grows its blocks without bound (up to twice what the nodes need, in blocks the
/// allocator maps one by one), and its pool resource costs more than the allocator itself.
template <class Node> class NodeArena {
public:
    static constexpr std::size_t nodesPerBlock = 64;

    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    /// Destroys a node made here without giving its memory back, which only the arena does.
    struct Unmake {
        void operator()(Node* node) const { std::destroy_at(node); }
    };
    /// A node made here and not yet owned elsewhere: it is destroyed with its holder unless
    /// released, so that a load stopped by an exception part-way through a record leaks nothing.
    using Held = std::unique_ptr<Node, Unmake>;

    /// A node made from `arguments` in the arena; throws std::bad_alloc when memory runs out, and
    /// whatever the node's constructor throws (the arena then keeps the slot).
    template <class... Arguments> Held make(Arguments&&... arguments) {
        if (used == nodesPerBlock) {
            blocks.push_back(std::make_unique_for_overwrite<Slot[]>(nodesPerBlock));
            used = 0;
        }
        Held node(new (&blocks.back()[used]) Node(std::forward<Arguments>(arguments)...));
        ++used;
        return node;
    }

private:
    // Storage for one node, left uninitialised until a node is made in it.
    struct Slot {
        alignas(Node) std::byte bytes[sizeof(Node)];
    };

    std::vector<std::unique_ptr<Slot[]>> blocks;
    std::size_t used = nodesPerBlock;
};

} // namespace partsprite
