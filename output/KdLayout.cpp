/*
 * Splits a list of item indices into a binary tree with a stack of pending nodes instead of
 * recursion. A node's range is reordered in place around its median, and its two halves become the
 * children, so later splits only shuffle items within their own range.
 */
#include "output/KdLayout.h"

#include <algorithm>
#include <utility>

std::vector<CKdNode> BuildKdLayout(std::vector<uint32_t>& items,
                                   std::initializer_list<std::span<const int64_t>> axes, size_t nLeafSize) {
    std::vector<CKdNode> nodes;
    if (items.empty()) {
        return nodes;
    }
    nodes.push_back({0, static_cast<uint32_t>(items.size())});
    std::vector<int32_t> pending{0};
    while (!pending.empty()) {
        const int32_t nNode = pending.back();
        pending.pop_back();
        const uint32_t nBegin = nodes[nNode].nBegin;
        const uint32_t nEnd = nodes[nNode].nEnd;
        // nLeafSize must be at least 1: a range of one item would split into an empty one and
        // itself without end.
        if (nEnd - nBegin <= nLeafSize) {
            continue;
        }
        const auto first = items.begin() + nBegin;
        const auto last = items.begin() + nEnd;
        std::span<const int64_t> widest;
        // Starting below zero lets the first axis be chosen even when all its coordinates are
        // equal.
        int64_t nWidest = -1;
        for (const std::span<const int64_t> axis : axes) {
            const auto [lo, hi] =
                std::minmax_element(first, last, [&](uint32_t a, uint32_t b) { return axis[a] < axis[b]; });
            if (axis[*hi] - axis[*lo] > nWidest) {
                nWidest = axis[*hi] - axis[*lo];
                widest = axis;
            }
        }
        // The range [0, 5) splits into [0, 2) and [2, 5).
        const uint32_t nMiddle = nBegin + (nEnd - nBegin) / 2;
        std::nth_element(first, items.begin() + nMiddle, last, [&](uint32_t a, uint32_t b) {
            return std::pair(widest[a], a) < std::pair(widest[b], b);
        });
        const auto nLeft = static_cast<int32_t>(nodes.size());
        nodes.push_back({nBegin, nMiddle, -1, -1, nNode});
        nodes.push_back({nMiddle, nEnd, -1, -1, nNode});
        // The parent is reached by index again because push_back may have moved the nodes.
        nodes[nNode].nLeft = nLeft;
        nodes[nNode].nRight = nLeft + 1;
        pending.push_back(nLeft);
        pending.push_back(nLeft + 1);
    }
    return nodes;
}
