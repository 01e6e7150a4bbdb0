/*
 * Finds the entry point nearest to a position among the chains not yet removed. The constructor
 * lays the points out in a tree and gives each node the box and the count of its live entries.
 * RemoveChain marks a chain's entries dead and refreshes the nodes above them, and FindNearest
 * uses boxes and counts to skip nodes that cannot win. Entries keep their place in m_entries;
 * slots are places in the tree's order, and m_order and m_slotOfEntry translate between the two.
 */
#include "output/EntryPointIndex.h"

#include "output/TravelDistance.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

constexpr size_t kLeafSize = 8;

} // namespace

// Distance decides first. On a tie a preferred entry wins, since !bPreferred is false for it and
// false sorts before true; then the lower chain, then the lower nSeq. At equal distance a
// preferred entry of chain 7 comes before an unpreferred one of chain 2.
bool CChainEntry::Precedes(int64_t d, const CChainEntry& other, int64_t dOther) const {
    return std::tuple(d, !bPreferred, nChain, nSeq) <
           std::tuple(dOther, !other.bPreferred, other.nChain, other.nSeq);
}

// The entries must arrive sorted by nChain: they are not sorted here, and RemoveChain finds a
// chain by binary search.
CEntryPointIndex::CEntryPointIndex(std::vector<CChainEntry> entries) : m_entries(std::move(entries)) {
    const size_t n = m_entries.size();
    std::vector<int64_t> x(n);
    std::vector<int64_t> y(n);
    m_order.resize(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = m_entries[i].pt.x;
        y[i] = m_entries[i].pt.y;
        m_order[i] = static_cast<uint32_t>(i);
    }
    m_nodes = BuildKdLayout(m_order, {x, y}, kLeafSize);
    m_slotOfEntry.resize(n);
    for (size_t slot = 0; slot < n; ++slot) {
        m_slotOfEntry[m_order[slot]] = static_cast<uint32_t>(slot);
    }
    m_bAlive.assign(n, true);
    m_leafOfSlot.resize(n);
    m_boxes.resize(m_nodes.size());
    m_nAlive.resize(m_nodes.size());
    // Children come after their parents, so a backward sweep sees both children first.
    for (size_t i = m_nodes.size(); i-- > 0;) {
        const CKdNode& node = m_nodes[i];
        if (node.IsLeaf()) {
            m_boxes[i] = CStepBox::At(m_entries[m_order[node.nBegin]].pt);
            for (uint32_t slot = node.nBegin; slot < node.nEnd; ++slot) {
                m_boxes[i].Grow(m_entries[m_order[slot]].pt);
                m_leafOfSlot[slot] = static_cast<int32_t>(i);
            }
            m_nAlive[i] = node.nEnd - node.nBegin;
            continue;
        }
        m_boxes[i] = m_boxes[node.nLeft];
        m_boxes[i].Grow(m_boxes[node.nRight]);
        m_nAlive[i] = m_nAlive[node.nLeft] + m_nAlive[node.nRight];
    }
}

void CEntryPointIndex::RemoveChain(uint32_t nChain) {
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), nChain,
                                        [](const CChainEntry& e, uint32_t n) { return e.nChain < n; });
    for (auto it = first; it != m_entries.end() && it->nChain == nChain; ++it) {
        const uint32_t slot = m_slotOfEntry[static_cast<size_t>(it - m_entries.begin())];
        // Entries already dead are passed over, so removing a chain twice changes nothing more.
        if (m_bAlive[slot]) {
            m_bAlive[slot] = false;
            RecountUpwards(m_leafOfSlot[slot]);
        }
    }
}

void CEntryPointIndex::RecountUpwards(int32_t nNode) {
    const CKdNode& leaf = m_nodes[nNode];
    // Grow cannot take a point back out, so the leaf's box is built anew from the entries still
    // alive.
    m_nAlive[nNode] = 0;
    for (uint32_t slot = leaf.nBegin; slot < leaf.nEnd; ++slot) {
        if (!m_bAlive[slot]) {
            continue;
        }
        const CStepPoint pt = m_entries[m_order[slot]].pt;
        if (m_nAlive[nNode] == 0) {
            m_boxes[nNode] = CStepBox::At(pt);
        } else {
            m_boxes[nNode].Grow(pt);
        }
        ++m_nAlive[nNode];
    }
    for (int32_t n = leaf.nParent; n >= 0; n = m_nodes[n].nParent) {
        const int32_t l = m_nodes[n].nLeft;
        const int32_t r = m_nodes[n].nRight;
        m_nAlive[n] = m_nAlive[l] + m_nAlive[r];
        // A child without live entries still has its old box, which must stay out of the parent's:
        // with a dead left child at x 0 to 5 and a live right one at 8 to 9, the parent spans 8 to
        // 9.
        if (m_nAlive[l] && m_nAlive[r]) {
            m_boxes[n] = m_boxes[l];
            m_boxes[n].Grow(m_boxes[r]);
        } else if (m_nAlive[n]) {
            m_boxes[n] = m_boxes[m_nAlive[l] ? l : r];
        }
    }
}

// Null when no entry is alive. The result points into m_entries, so it must not be used after the
// index is gone.
const CChainEntry* CEntryPointIndex::FindNearest(CStepPoint from, const CTravelDistance& distance) const {
    const CChainEntry* pBest = nullptr;
    int64_t dBest = 0;
    if (m_nodes.empty()) {
        return nullptr;
    }
    std::vector<int32_t> pending{0};
    while (!pending.empty()) {
        const int32_t nNode = pending.back();
        pending.pop_back();
        // A node as near as the best so far may still hold an entry that wins the tie.
        if (m_nAlive[nNode] == 0 || (pBest && distance.LowerBound(from, m_boxes[nNode]) > dBest)) {
            continue;
        }
        const CKdNode& node = m_nodes[nNode];
        if (node.IsLeaf()) {
            for (uint32_t slot = node.nBegin; slot < node.nEnd; ++slot) {
                if (!m_bAlive[slot]) {
                    continue;
                }
                const CChainEntry& entry = m_entries[m_order[slot]];
                const int64_t d = distance(from, entry.pt);
                if (!pBest || entry.Precedes(d, *pBest, dBest)) {
                    pBest = &entry;
                    dBest = d;
                }
            }
            continue;
        }
        // The nearer child is searched first: it is pushed last.
        const int64_t dLeft = distance.LowerBound(from, m_boxes[node.nLeft]);
        const int64_t dRight = distance.LowerBound(from, m_boxes[node.nRight]);
        if (dLeft <= dRight) {
            pending.push_back(node.nRight);
            pending.push_back(node.nLeft);
        } else {
            pending.push_back(node.nLeft);
            pending.push_back(node.nRight);
        }
    }
    return pBest;
}
