/*
 * Arranges the boxes in a k-d tree by their centres and gives each node the union of the boxes
 * below it. A search walks down from the root and drops every branch whose union does not contain
 * the wanted box.
 */
#include "output/ChainBoxIndex.h"

namespace {

constexpr size_t kLeafSize = 8;

} // namespace

CChainBoxIndex::CChainBoxIndex(std::span<const CStepBox> boxes) : m_boxes(boxes) {
    const size_t n = boxes.size();
    std::vector<int64_t> x(n);
    std::vector<int64_t> y(n);
    m_order.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // The sum is twice the centre, which sorts the same without halving; 64 bits keep it from
        // overflowing.
        x[i] = int64_t{boxes[i].minX} + boxes[i].maxX;
        y[i] = int64_t{boxes[i].minY} + boxes[i].maxY;
        m_order[i] = static_cast<uint32_t>(i);
    }
    m_nodes = BuildKdLayout(m_order, x, y, kLeafSize);
    m_unions.resize(m_nodes.size());
    // Walking backwards relies on children having higher indices than their parent, so both unions
    // are ready when the parent needs them.
    for (size_t i = m_nodes.size(); i-- > 0;) {
        const CKdNode& node = m_nodes[i];
        if (node.IsLeaf()) {
            m_unions[i] = boxes[m_order[node.nBegin]];
            for (uint32_t slot = node.nBegin + 1; slot < node.nEnd; ++slot) {
                m_unions[i].Grow(boxes[m_order[slot]]);
            }
            continue;
        }
        m_unions[i] = m_unions[node.nLeft];
        m_unions[i].Grow(m_unions[node.nRight]);
    }
}

void CChainBoxIndex::FindContaining(const CStepBox& box, std::vector<uint32_t>& found) const {
    if (m_nodes.empty()) {
        return;
    }
    // A box that contains the given one lies inside its node's union, so that union contains it too.
    std::vector<int32_t> pending{0};
    while (!pending.empty()) {
        const int32_t nNode = pending.back();
        pending.pop_back();
        if (!m_unions[nNode].Contains(box)) {
            continue;
        }
        const CKdNode& node = m_nodes[nNode];
        if (!node.IsLeaf()) {
            pending.push_back(node.nLeft);
            pending.push_back(node.nRight);
            continue;
        }
        for (uint32_t slot = node.nBegin; slot < node.nEnd; ++slot) {
            // A union can contain what no single box does: 0..4 and 6..10 join to 0..10, which
            // contains 3..7. Each box is therefore tested itself.
            if (m_boxes[m_order[slot]].Contains(box)) {
                found.push_back(m_order[slot]);
            }
        }
    }
}
