#pragma once
// Finds the chain that encloses another. Among the chains of the same key whose boxes hold its box
// and differ from it, taken in array order, the first is kept, and a later one replaces the one
// kept only when it lies inside it and differs from it. Rather than listing every container, the
// boxes of each key are kept as points of their four sides: one pass in chain order gives every box
// its first container, and the later ones are searched for as the first chain after a given one
// whose sides lie within limits.

#include "output/KdLayout.h"
#include "output/StepBox.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class CEnclosureIndex {
public:
    // The boxes and keys of the chains, by chain index.
    CEnclosureIndex(std::span<const CStepBox> boxes, std::span<const uint8_t> keys);

    // The enclosing chain of chain i, or -1.
    int32_t FindEnclosing(uint32_t i) const;

private:
    using Sides = std::array<int32_t, 4>; // min x, min y, max x, max y
    struct Limits {
        Sides lo;
        Sides hi;
    };
    // Chains with one box, in increasing order: m_members[nBegin, nEnd).
    struct SameBox {
        CStepBox box;
        uint32_t nBegin = 0;
        uint32_t nEnd = 0;
    };
    // What the search reads of a node, in one place.
    struct Node {
        CKdNode kd;
        Limits bounds;       // the range of its boxes' sides
        uint32_t nFirst = 0; // its lowest chain
        uint32_t nLast = 0;  // its highest chain
    };
    // The sides lie beside the node order, so that a leaf's boxes are read in one sweep.
    struct Tree {
        std::vector<uint32_t> order; // indices of m_sameBoxes in node order
        std::vector<Sides> sides;    // by slot: the sides of m_sameBoxes[order[slot]]
        std::vector<Node> nodes;
    };

    static bool Meets(const Limits& bounds, const Limits& limits);
    static bool Within(const Sides& sides, const Limits& limits);

    // The tree over those of m_sameBoxes.
    void BuildTree(Tree& tree, const std::vector<uint32_t>& sameBoxes);
    void FindFirstContainers();
    // The lowest chain above nAfter whose box lies within the limits and is neither of the two
    // excluded boxes; -1 when none.
    int64_t FirstAfter(const Tree& tree, int64_t nAfter, const Limits& limits, uint32_t nExclude1,
                       uint32_t nExclude2) const;

    std::span<const CStepBox> m_boxes;
    std::span<const uint8_t> m_keys;
    std::vector<uint32_t> m_members;
    std::vector<SameBox> m_sameBoxes;
    std::vector<uint32_t> m_sameBoxOf;     // by chain
    std::vector<Tree> m_trees;             // by key
    std::vector<int64_t> m_firstContainer; // by box: the lowest chain that holds it, or -1
};
