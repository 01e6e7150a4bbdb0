#include "output/EnclosureIndex.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>

namespace {

constexpr size_t kLeafSize = 8;
constexpr int64_t kBelowAll = std::numeric_limits<int64_t>::min();
constexpr int64_t kAboveAll = std::numeric_limits<int64_t>::max();

std::array<int64_t, 4> SidesOf(const CStepBox& box) {
    return {box.minX, box.minY, box.maxX, box.maxY};
}

auto Ordered(const CStepBox& box) {
    return std::tuple(box.minX, box.minY, box.maxX, box.maxY);
}

} // namespace

CEnclosureIndex::CEnclosureIndex(std::span<const CStepBox> boxes, std::span<const uint8_t> keys)
    : m_boxes(boxes), m_keys(keys), m_members(boxes.size()), m_sameBoxOf(boxes.size()), m_trees(256) {
    std::iota(m_members.begin(), m_members.end(), 0u);
    std::sort(m_members.begin(), m_members.end(), [&](uint32_t a, uint32_t b) {
        return std::tuple(keys[a], Ordered(boxes[a]), a) < std::tuple(keys[b], Ordered(boxes[b]), b);
    });
    std::vector<std::vector<uint32_t>> byKey(m_trees.size());
    for (uint32_t i = 0; i < m_members.size(); ++i) {
        const uint32_t c = m_members[i];
        if (i == 0 || keys[c] != keys[m_members[i - 1]] || boxes[c] != boxes[m_members[i - 1]]) {
            byKey[keys[c]].push_back(static_cast<uint32_t>(m_sameBoxes.size()));
            m_sameBoxes.push_back({boxes[c], i, i});
        }
        m_sameBoxes.back().nEnd = i + 1;
        m_sameBoxOf[c] = static_cast<uint32_t>(m_sameBoxes.size() - 1);
    }
    for (size_t nKey = 0; nKey < byKey.size(); ++nKey) {
        BuildTree(m_trees[nKey], byKey[nKey]);
    }
}

void CEnclosureIndex::BuildTree(Tree& tree, const std::vector<uint32_t>& sameBoxes) {
    if (sameBoxes.empty()) {
        return;
    }
    std::array<std::vector<int64_t>, 4> sides;
    std::vector<uint32_t> local(sameBoxes.size());
    for (size_t i = 0; i < sameBoxes.size(); ++i) {
        const Sides v = SidesOf(m_sameBoxes[sameBoxes[i]].box);
        for (size_t d = 0; d < sides.size(); ++d) {
            sides[d].push_back(v[d]);
        }
        local[i] = static_cast<uint32_t>(i);
    }
    tree.nodes = BuildKdLayout(local, {sides[0], sides[1], sides[2], sides[3]}, kLeafSize);
    tree.order.resize(local.size());
    for (size_t slot = 0; slot < local.size(); ++slot) {
        tree.order[slot] = sameBoxes[local[slot]];
    }
    tree.bounds.resize(tree.nodes.size());
    tree.first.resize(tree.nodes.size());
    tree.last.resize(tree.nodes.size());
    for (size_t n = tree.nodes.size(); n-- > 0;) {
        const CKdNode& node = tree.nodes[n];
        Limits& bounds = tree.bounds[n];
        if (!node.IsLeaf()) {
            for (size_t d = 0; d < 4; ++d) {
                bounds.lo[d] = std::min(tree.bounds[node.nLeft].lo[d], tree.bounds[node.nRight].lo[d]);
                bounds.hi[d] = std::max(tree.bounds[node.nLeft].hi[d], tree.bounds[node.nRight].hi[d]);
            }
            tree.first[n] = std::min(tree.first[node.nLeft], tree.first[node.nRight]);
            tree.last[n] = std::max(tree.last[node.nLeft], tree.last[node.nRight]);
            continue;
        }
        bounds = {{kAboveAll, kAboveAll, kAboveAll, kAboveAll}, {kBelowAll, kBelowAll, kBelowAll, kBelowAll}};
        tree.first[n] = std::numeric_limits<uint32_t>::max();
        tree.last[n] = 0;
        for (uint32_t slot = node.nBegin; slot < node.nEnd; ++slot) {
            const SameBox& same = m_sameBoxes[tree.order[slot]];
            const Sides v = SidesOf(same.box);
            for (size_t d = 0; d < 4; ++d) {
                bounds.lo[d] = std::min(bounds.lo[d], v[d]);
                bounds.hi[d] = std::max(bounds.hi[d], v[d]);
            }
            // A group's chains are in increasing order.
            tree.first[n] = std::min(tree.first[n], m_members[same.nBegin]);
            tree.last[n] = std::max(tree.last[n], m_members[same.nEnd - 1]);
        }
    }
}

int64_t CEnclosureIndex::FirstAfter(const Tree& tree, int64_t nAfter, const Limits& limits,
                                    uint32_t nExclude1, uint32_t nExclude2) const {
    const auto meets = [&](const Limits& bounds) {
        for (size_t d = 0; d < 4; ++d) {
            if (bounds.hi[d] < limits.lo[d] || bounds.lo[d] > limits.hi[d]) {
                return false;
            }
        }
        return true;
    };
    int64_t nBest = kAboveAll;
    // Depth first, the child that may hold the lower chain first, skipping what cannot beat the best.
    std::vector<int32_t> pending;
    if (!tree.nodes.empty()) {
        pending.push_back(0);
    }
    while (!pending.empty()) {
        const int32_t n = pending.back();
        pending.pop_back();
        if (tree.last[n] <= nAfter || std::max<int64_t>(nAfter + 1, tree.first[n]) >= nBest ||
            !meets(tree.bounds[n])) {
            continue;
        }
        const CKdNode& node = tree.nodes[n];
        if (!node.IsLeaf()) {
            const bool bLeftFirst = tree.first[node.nLeft] <= tree.first[node.nRight];
            pending.push_back(bLeftFirst ? node.nRight : node.nLeft);
            pending.push_back(bLeftFirst ? node.nLeft : node.nRight);
            continue;
        }
        for (uint32_t slot = node.nBegin; slot < node.nEnd; ++slot) {
            const uint32_t s = tree.order[slot];
            const SameBox& same = m_sameBoxes[s];
            const Sides v = SidesOf(same.box);
            bool bWithin = s != nExclude1 && s != nExclude2;
            for (size_t d = 0; d < 4 && bWithin; ++d) {
                bWithin = v[d] >= limits.lo[d] && v[d] <= limits.hi[d];
            }
            if (!bWithin) {
                continue;
            }
            const auto first = m_members.begin() + same.nBegin;
            const auto last = m_members.begin() + same.nEnd;
            const auto above =
                std::upper_bound(first, last, nAfter, [](int64_t n, uint32_t c) { return n < c; });
            if (above != last && *above < nBest) {
                nBest = *above;
            }
        }
    }
    return nBest == kAboveAll ? -1 : nBest;
}

int32_t CEnclosureIndex::FindEnclosing(uint32_t i) const {
    const Tree& tree = m_trees[m_keys[i]];
    const CStepBox& box = m_boxes[i];
    const uint32_t nOwn = m_sameBoxOf[i];
    // The boxes that hold chain i's box.
    Limits limits{{kBelowAll, kBelowAll, box.maxX, box.maxY}, {box.minX, box.minY, kAboveAll, kAboveAll}};
    int64_t nKept = FirstAfter(tree, -1, limits, nOwn, nOwn);
    while (nKept >= 0) {
        // Those that also lie inside the kept one.
        const CStepBox& kept = m_boxes[static_cast<size_t>(nKept)];
        limits.lo[0] = kept.minX;
        limits.lo[1] = kept.minY;
        limits.hi[2] = kept.maxX;
        limits.hi[3] = kept.maxY;
        const int64_t nNext = FirstAfter(tree, nKept, limits, nOwn, m_sameBoxOf[static_cast<size_t>(nKept)]);
        if (nNext < 0) {
            break;
        }
        nKept = nNext;
    }
    return static_cast<int32_t>(nKept);
}
