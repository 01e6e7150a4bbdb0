#pragma once
// The entry points of the chains still to be placed in the cut order, searched for the nearest one
// by travel distance with the exact tie rules of the order: a preferred entry wins a tie, then the
// lower chain, then the chain's earlier entry.

#include "output/KdLayout.h"
#include "output/StepBox.h"
#include "output/StepPoint.h"

#include <cstdint>
#include <vector>

class CTravelDistance;

struct CChainEntry {
    CStepPoint pt;
    uint32_t nChain = 0;
    uint32_t nSeq = 0;  // order among the chain's entries
    uint32_t nPath = 0; // the path entered, for a closed chain
    bool bPreferred = false;

    // True when this entry at distance d comes before other at distance dOther.
    bool Precedes(int64_t d, const CChainEntry& other, int64_t dOther) const;
};

class CEntryPointIndex {
public:
    // The entries come grouped by chain, the chains in increasing order.
    explicit CEntryPointIndex(std::vector<CChainEntry> entries);

    // Takes out every entry of the chain; a chain without entries here is ignored.
    void RemoveChain(uint32_t nChain);
    // The first entry by distance and tie rules; nullptr when none is left.
    const CChainEntry* FindNearest(CStepPoint from, const CTravelDistance& distance) const;

private:
    void RecountUpwards(int32_t nNode);

    std::vector<CChainEntry> m_entries; // as given
    std::vector<uint32_t> m_order;      // entry indices in node order
    std::vector<uint32_t> m_slotOfEntry;
    std::vector<bool> m_bAlive; // by slot
    std::vector<CKdNode> m_nodes;
    std::vector<int32_t> m_leafOfSlot;
    std::vector<CStepBox> m_boxes;  // of the node's live entries
    std::vector<uint32_t> m_nAlive; // by node
};
