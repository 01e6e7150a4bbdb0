#pragma once
// The node layout shared by the spatial indexes of the cut-order optimiser: items split at the
// median along the axis of the widest spread until a node holds few enough, so that every node's
// items are one contiguous range of the ordered item array.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

struct CKdNode {
    uint32_t nBegin = 0; // the node's items: [nBegin, nEnd) of the ordered array
    uint32_t nEnd = 0;
    int32_t nLeft = -1; // -1 for a leaf
    int32_t nRight = -1;
    int32_t nParent = -1;

    bool IsLeaf() const { return nLeft < 0; }
};

// Orders items (indices into the coordinate arrays, one array per axis) and returns the nodes, the
// root first and every child after its parent; none for no items. Equal coordinates are ordered by
// index, so that the layout does not depend on the sort.
std::vector<CKdNode> BuildKdLayout(std::vector<uint32_t>& items,
                                   std::initializer_list<std::span<const int64_t>> axes, size_t nLeafSize);
