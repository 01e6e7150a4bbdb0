#include "output/KdLayout.h"

#include <algorithm>
#include <utility>

std::vector<CKdNode> BuildKdLayout(std::vector<uint32_t>& items, std::span<const int64_t> centreX,
                                   std::span<const int64_t> centreY, size_t nLeafSize) {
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
        if (nEnd - nBegin <= nLeafSize) {
            continue;
        }
        const auto first = items.begin() + nBegin;
        const auto last = items.begin() + nEnd;
        const auto [minX, maxX] =
            std::minmax_element(first, last, [&](uint32_t a, uint32_t b) { return centreX[a] < centreX[b]; });
        const auto [minY, maxY] =
            std::minmax_element(first, last, [&](uint32_t a, uint32_t b) { return centreY[a] < centreY[b]; });
        const std::span<const int64_t> axis =
            centreX[*maxX] - centreX[*minX] >= centreY[*maxY] - centreY[*minY] ? centreX : centreY;
        const uint32_t nMiddle = nBegin + (nEnd - nBegin) / 2;
        std::nth_element(first, items.begin() + nMiddle, last, [&](uint32_t a, uint32_t b) {
            return std::pair(axis[a], a) < std::pair(axis[b], b);
        });
        const auto nLeft = static_cast<int32_t>(nodes.size());
        nodes.push_back({nBegin, nMiddle, -1, -1, nNode});
        nodes.push_back({nMiddle, nEnd, -1, -1, nNode});
        nodes[nNode].nLeft = nLeft;
        nodes[nNode].nRight = nLeft + 1;
        pending.push_back(nLeft);
        pending.push_back(nLeft + 1);
    }
    return nodes;
}
