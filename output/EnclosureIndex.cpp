/*
 * Answers which chain encloses a given one by treating each box as a point of its four sides, so
 * that holding a box or lying inside one becomes a range test per side. The constructor sorts the
 * chains by key and box, merges equal boxes into groups, builds a tree per key and then sweeps the
 * chains once for each group's first container. FindEnclosing starts from that container and
 * repeats FirstAfter with limits tightened to the container kept so far. Boxes and keys are held
 * as spans, so the caller's arrays must stay alive and unchanged while the index is used.
 */
#include "output/EnclosureIndex.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>

namespace {

constexpr size_t kLeafSize = 8;
constexpr int32_t kBelowAll = std::numeric_limits<int32_t>::min();
constexpr int32_t kAboveAll = std::numeric_limits<int32_t>::max();
constexpr int64_t kNoChain = std::numeric_limits<int64_t>::max();
// A tree of 2^32 boxes is 30 levels deep; the search stack holds one node per level and one more.
constexpr size_t kMaxPending = 64;

std::array<int32_t, 4> SidesOf(const CStepBox& box) {
    return {box.minX, box.minY, box.maxX, box.maxY};
}

auto Ordered(const CStepBox& box) {
    return std::tuple(box.minX, box.minY, box.maxX, box.maxY);
}

} // namespace

// True when the two ranges overlap on each of the four sides, ends included. False means that no
// box under the node can lie within the limits, so a search may skip the whole node.
bool CEnclosureIndex::Meets(const Limits& bounds, const Limits& limits) {
    for (size_t d = 0; d < 4; ++d) {
        if (bounds.hi[d] < limits.lo[d] || bounds.lo[d] > limits.hi[d]) {
            return false;
        }
    }
    return true;
}

bool CEnclosureIndex::Within(const Sides& sides, const Limits& limits) {
    for (size_t d = 0; d < 4; ++d) {
        if (sides[d] < limits.lo[d] || sides[d] > limits.hi[d]) {
            return false;
        }
    }
    return true;
}

CEnclosureIndex::CEnclosureIndex(std::span<const CStepBox> boxes, std::span<const uint8_t> keys)
    : m_boxes(boxes), m_keys(keys), m_members(boxes.size()), m_sameBoxOf(boxes.size()), m_trees(256) {
    std::iota(m_members.begin(), m_members.end(), 0u);
    // Equal boxes of one key end up side by side with their chains ascending, which the grouping
    // below and the binary search in FirstAfter rely on.
    std::sort(m_members.begin(), m_members.end(), [&](uint32_t a, uint32_t b) {
        return std::tuple(keys[a], Ordered(boxes[a]), a) < std::tuple(keys[b], Ordered(boxes[b]), b);
    });
    std::vector<std::vector<uint32_t>> byKey(m_trees.size());
    for (uint32_t i = 0; i < m_members.size(); ++i) {
        const uint32_t c = m_members[i];
        // A change of key or box opens a group. If chains 0 and 2 share a box that sorts before
        // chain 1's, the members are 0, 2, 1 and the groups [0, 2) and [2, 3).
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
    FindFirstContainers();
}

// Taking the chains in order, each takes every box it holds that no earlier chain held: one pass
// gives every box its first container without a search per box.
void CEnclosureIndex::FindFirstContainers() {
    m_firstContainer.assign(m_sameBoxes.size(), -1);
    // By tree: the boxes not yet taken, per node and per slot.
    std::vector<std::vector<uint32_t>> untaken(m_trees.size());
    std::vector<std::vector<uint8_t>> bUntaken(m_trees.size());
    for (size_t nKey = 0; nKey < m_trees.size(); ++nKey) {
        const Tree& tree = m_trees[nKey];
        untaken[nKey].resize(tree.nodes.size());
        bUntaken[nKey].assign(tree.sides.size(), 1);
        for (size_t n = 0; n < tree.nodes.size(); ++n) {
            untaken[nKey][n] = tree.nodes[n].kd.nEnd - tree.nodes[n].kd.nBegin;
        }
    }
    std::array<int32_t, kMaxPending> pending;
    for (uint32_t c = 0; c < m_boxes.size(); ++c) {
        const Tree& tree = m_trees[m_keys[c]];
        std::vector<uint32_t>& nodeUntaken = untaken[m_keys[c]];
        std::vector<uint8_t>& slotUntaken = bUntaken[m_keys[c]];
        const CStepBox& box = m_boxes[c];
        const uint32_t nOwn = m_sameBoxOf[c];
        // The boxes that chain c's box holds.
        const Limits limits{{box.minX, box.minY, kBelowAll, kBelowAll},
                            {kAboveAll, kAboveAll, box.maxX, box.maxY}};
        size_t nPending = 0;
        // Chain c's own group is in its key's tree, so the tree is not empty and has a root at 0.
        pending[nPending++] = 0;
        while (nPending > 0) {
            const int32_t n = pending[--nPending];
            const Node& search = tree.nodes[n];
            if (nodeUntaken[n] == 0 || !Meets(search.bounds, limits)) {
                continue;
            }
            if (!search.kd.IsLeaf()) {
                pending[nPending++] = search.kd.nLeft;
                pending[nPending++] = search.kd.nRight;
                continue;
            }
            for (uint32_t slot = search.kd.nBegin; slot < search.kd.nEnd; ++slot) {
                // The limits are inclusive, so a box lies within its own limits and must be left
                // out by its index; it stays untaken for a later chain to claim.
                if (!slotUntaken[slot] || tree.order[slot] == nOwn || !Within(tree.sides[slot], limits)) {
                    continue;
                }
                slotUntaken[slot] = 0;
                m_firstContainer[tree.order[slot]] = c;
                // The counts drop all the way up to the root, so that a subtree whose boxes are
                // all taken is skipped at its top node.
                for (int32_t up = n; up >= 0; up = tree.nodes[up].kd.nParent) {
                    --nodeUntaken[up];
                }
            }
        }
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
    // BuildKdLayout reorders local: afterwards local[slot] is the position in sameBoxes of the box
    // at that slot.
    const std::vector<CKdNode> layout =
        BuildKdLayout(local, {sides[0], sides[1], sides[2], sides[3]}, kLeafSize);
    tree.order.resize(local.size());
    tree.sides.resize(local.size());
    for (size_t slot = 0; slot < local.size(); ++slot) {
        tree.order[slot] = sameBoxes[local[slot]];
        tree.sides[slot] = SidesOf(m_sameBoxes[tree.order[slot]].box);
    }
    tree.nodes.resize(layout.size());
    // Children have higher indices than their parent, so going backwards finds both already filled
    // in.
    for (size_t n = layout.size(); n-- > 0;) {
        Node& node = tree.nodes[n];
        node.kd = layout[n];
        if (!node.kd.IsLeaf()) {
            const Node& left = tree.nodes[node.kd.nLeft];
            const Node& right = tree.nodes[node.kd.nRight];
            for (size_t d = 0; d < 4; ++d) {
                node.bounds.lo[d] = std::min(left.bounds.lo[d], right.bounds.lo[d]);
                node.bounds.hi[d] = std::max(left.bounds.hi[d], right.bounds.hi[d]);
            }
            node.nFirst = std::min(left.nFirst, right.nFirst);
            node.nLast = std::max(left.nLast, right.nLast);
            continue;
        }
        node.bounds = {{kAboveAll, kAboveAll, kAboveAll, kAboveAll},
                       {kBelowAll, kBelowAll, kBelowAll, kBelowAll}};
        node.nFirst = std::numeric_limits<uint32_t>::max();
        node.nLast = 0;
        for (uint32_t slot = node.kd.nBegin; slot < node.kd.nEnd; ++slot) {
            const SameBox& same = m_sameBoxes[tree.order[slot]];
            const Sides& v = tree.sides[slot];
            for (size_t d = 0; d < 4; ++d) {
                node.bounds.lo[d] = std::min(node.bounds.lo[d], v[d]);
                node.bounds.hi[d] = std::max(node.bounds.hi[d], v[d]);
            }
            // A group's chains are in increasing order.
            node.nFirst = std::min(node.nFirst, m_members[same.nBegin]);
            node.nLast = std::max(node.nLast, m_members[same.nEnd - 1]);
        }
    }
}

int64_t CEnclosureIndex::FirstAfter(const Tree& tree, int64_t nAfter, const Limits& limits,
                                    uint32_t nExclude1, uint32_t nExclude2) const {
    int64_t nBest = kNoChain;
    // Depth first, the child that may hold the lower chain first, skipping what cannot beat the best.
    std::array<int32_t, kMaxPending> pending;
    size_t nPending = 0;
    if (!tree.nodes.empty()) {
        pending[nPending++] = 0;
    }
    while (nPending > 0) {
        const Node& search = tree.nodes[pending[--nPending]];
        // The lowest chain a node can offer is the larger of nAfter + 1 and nFirst; unless that is
        // below the best so far, the node cannot improve it.
        if (search.nLast <= nAfter || std::max<int64_t>(nAfter + 1, search.nFirst) >= nBest ||
            !Meets(search.bounds, limits)) {
            continue;
        }
        const CKdNode& node = search.kd;
        if (!node.IsLeaf()) {
            const bool bLeftFirst = tree.nodes[node.nLeft].nFirst <= tree.nodes[node.nRight].nFirst;
            pending[nPending++] = bLeftFirst ? node.nRight : node.nLeft;
            pending[nPending++] = bLeftFirst ? node.nLeft : node.nRight;
            continue;
        }
        for (uint32_t slot = node.nBegin; slot < node.nEnd; ++slot) {
            const uint32_t s = tree.order[slot];
            if (s == nExclude1 || s == nExclude2 || !Within(tree.sides[slot], limits)) {
                continue;
            }
            const SameBox& same = m_sameBoxes[s];
            const auto first = m_members.begin() + same.nBegin;
            const auto last = m_members.begin() + same.nEnd;
            // Chains in a group ascend, so the first one above nAfter is the group's best: for
            // chains 2, 5 and 9 and nAfter 5 it is 9.
            const auto above =
                std::upper_bound(first, last, nAfter, [](int64_t n, uint32_t c) { return n < c; });
            if (above != last && *above < nBest) {
                nBest = *above;
            }
        }
    }
    return nBest == kNoChain ? -1 : nBest;
}

// An example with both axes alike: chain 3 spans 4 to 6, and chains 0, 1 and 2 span 0 to 20, 2 to
// 10 and 1 to 30. Chain 0 is the first container, chain 1 lies inside it and replaces it, chain 2
// does not lie inside chain 1, so the answer is 1.
int32_t CEnclosureIndex::FindEnclosing(uint32_t i) const {
    const Tree& tree = m_trees[m_keys[i]];
    const CStepBox& box = m_boxes[i];
    const uint32_t nOwn = m_sameBoxOf[i];
    // The boxes that hold chain i's box.
    Limits limits{{kBelowAll, kBelowAll, box.maxX, box.maxY}, {box.minX, box.minY, kAboveAll, kAboveAll}};
    int64_t nKept = m_firstContainer[nOwn];
    while (nKept >= 0) {
        // Those that also lie inside the kept one.
        const CStepBox& kept = m_boxes[static_cast<size_t>(nKept)];
        // The outer bounds move in to the kept box while the inner ones stay at chain i's box, so
        // a match both holds i and lies inside the kept one.
        limits.lo[0] = kept.minX;
        limits.lo[1] = kept.minY;
        limits.hi[2] = kept.maxX;
        limits.hi[3] = kept.maxY;
        // nKept rises with each round, so the loop ends. Both groups are excluded because their
        // boxes lie within the inclusive limits, and a later chain with the kept one's box must
        // not replace it.
        const int64_t nNext = FirstAfter(tree, nKept, limits, nOwn, m_sameBoxOf[static_cast<size_t>(nKept)]);
        if (nNext < 0) {
            break;
        }
        nKept = nNext;
    }
    return static_cast<int32_t>(nKept);
}
