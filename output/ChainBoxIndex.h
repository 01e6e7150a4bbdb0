#pragma once
// The boxes of the chains, searched for those that contain a given box: the candidates for the
// chain that encloses another.

#include "output/KdLayout.h"
#include "output/StepBox.h"

#include <cstdint>
#include <span>
#include <vector>

class CChainBoxIndex {
public:
    // The boxes are not copied: they must outlive the index.
    explicit CChainBoxIndex(std::span<const CStepBox> boxes);

    // Appends the index of every box that contains the box, identical ones included, in no
    // particular order.
    void FindContaining(const CStepBox& box, std::vector<uint32_t>& found) const;

private:
    std::span<const CStepBox> m_boxes;
    std::vector<uint32_t> m_order;
    std::vector<CKdNode> m_nodes;
    std::vector<CStepBox> m_unions; // by node: the union of its boxes
};
